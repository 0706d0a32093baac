// The version that `typolab --version` prints.
#ifndef TYPOSIM_TYPOLAB_VERSION_H_
#define TYPOSIM_TYPOLAB_VERSION_H_

namespace typosim {

constexpr const char* typolabVersion = "1.0";

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_VERSION_H_
