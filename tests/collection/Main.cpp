// Registers what these tests load, then runs them.
#include "../support/TestMain.h"
#include "home/Registration.h"
#include "outcome/Registration.h"

int main(int argc, char** argv) { return swtest::runTests(argc, argv, {sw::home::registerAll, sw::outcome::registerAll}); }
