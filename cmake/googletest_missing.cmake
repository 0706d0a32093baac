# The one test of a build configured without GoogleTest: it fails and says
# what to install.
message(FATAL_ERROR "No test was built: GoogleTest was not found when this build was "
                    "configured. Install it (Debian, Ubuntu: apt-get install libgtest-dev), "
                    "then run `make test` again.")
