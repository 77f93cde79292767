// The desktop's keyring through QtKeychain, against gnome-keyring's Secret Service in a D-Bus
// session of the test's own (tests/platform/with_keyring.sh starts it).

#include "platform/secret_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tessaryn::platform {
namespace {

TEST(KeychainSecretStore, WritesReadsBackOverwritesAndRemoves)
{
    KeychainSecretStore store("tessaryn-test");
    const std::string key = AccountKey("https://calendar.example/dav/", "ann");
    const std::string other = AccountKey("https://calendar.example/dav/", "bob");

    SecretRead read = store.Read(key);
    EXPECT_FALSE(read.Error) << *read.Error;
    EXPECT_FALSE(read.Secret) << "nothing is kept under a key never written";

    ASSERT_EQ(store.Write(key, "first pässword"), std::nullopt);
    ASSERT_EQ(store.Write(other, "bob's"), std::nullopt);
    read = store.Read(key);
    ASSERT_FALSE(read.Error) << *read.Error;
    EXPECT_EQ(read.Secret, "first pässword");

    ASSERT_EQ(store.Write(key, "second"), std::nullopt);
    EXPECT_EQ(store.Read(key).Secret, "second");
    EXPECT_EQ(store.Read(other).Secret, "bob's") << "another key keeps its own";

    ASSERT_EQ(store.Remove(key), std::nullopt);
    read = store.Read(key);
    EXPECT_FALSE(read.Error);
    EXPECT_FALSE(read.Secret);
    EXPECT_EQ(store.Remove(key), std::nullopt) << "removing what is gone is no error";
    EXPECT_EQ(store.Read(other).Secret, "bob's");
    EXPECT_EQ(store.Remove(other), std::nullopt);
}

// Run with no D-Bus session to reach (TESSARYN_NO_KEYRING set): each call says why it failed,
// and nothing is kept anywhere in clear instead.
TEST(KeychainSecretStore, WithoutAKeyringEveryCallFails)
{
    if (qEnvironmentVariableIsEmpty("TESSARYN_NO_KEYRING"))
        GTEST_SKIP() << "needs a session without a keyring";
    KeychainSecretStore store("tessaryn-test");
    const std::string key = AccountKey("https://calendar.example/dav/", "ann");
    EXPECT_NE(store.Write(key, "secret"), std::nullopt);
    const SecretRead read = store.Read(key);
    EXPECT_TRUE(read.Error);
    EXPECT_FALSE(read.Secret);
}

} // namespace
} // namespace tessaryn::platform

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
