// The build id of marrowin_test_other_build.so, which stands for a module of
// another build; it hides the build's own header of this name.
#define MARROWIN_BUILD_ID "0000000000000000000000000000000000000000000000000000000000000000"
