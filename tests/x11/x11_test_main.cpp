// The main of an X test whose windows are the programs' own: the application object every
// program starts with (classic look, busy cursor), then the tests.
#include <gtest/gtest.h>

#include "platform/ui/classic_look.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
