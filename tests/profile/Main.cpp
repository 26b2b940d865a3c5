// Registers what these tests load, then runs them.
#include "../support/TestMain.h"
#include "profile/Registration.h"

int main(int argc, char** argv) { return swtest::runTests(argc, argv, {sw::profile::registerAll}); }
