// Registers what these tests load, then runs them.
#include "../support/TestMain.h"
#include "framework/Registration.h"

int main(int argc, char** argv) { return swtest::runTests(argc, argv, {sw::framework::registerAll}); }
