// The main of the test programs that talk to a server over Qt Network, which needs a
// QCoreApplication; the shared radicale stops when it ends.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
