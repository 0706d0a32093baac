// The version that `typolab --version` prints.
#ifndef TYPOSIM_TYPOLAB_VERSION_H_
#define TYPOSIM_TYPOLAB_VERSION_H_

constexpr const char* typolabVersion = "1.0";

#endif  // TYPOSIM_TYPOLAB_VERSION_H_
