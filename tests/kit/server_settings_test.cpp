/*
 * Writes a settings file into a temporary resource tree, loads it through the ServerSettings
 * singleton and checks which time-outs are kept and which are replaced with a warning. The
 * singleton outlives a single load, so the fixture resets it before loading and again when a test
 * ends.
 */
#include "kit/settings/server_settings.h"

#include "support/kit_fixture.h"

using Quillmark::Lumora::Settings::ServerSettings;

namespace {

class ServerSettingsTest : public testing_support::KitTest {
  protected:
    ~ServerSettingsTest() override { ServerSettings::ResetInstance(); }

    ServerSettings& Load(const std::string& text) {
        std::filesystem::create_directories(res.path() / "Quillmark/Lumora");
        testing_support::WriteText(res / "Quillmark/Lumora/ServerSettings.json", text);
        engine::Resources::SetRoot(res.path());
        // The root already points at the new file here. Without the reset, Instance() could hand a
        // later case the values read for an earlier one.
        ServerSettings::ResetInstance();
        return ServerSettings::Instance();
    }
    testing_support::TempDir res;
};

TEST_F(ServerSettingsTest, TimeOutsThatCannotEndARequestAreReplaced) {
    struct Case {
        const char* connect;
        const char* total;
        double wantConnect;
        double wantTotal;
        int warnings;
    } cases[] = {
        {"0", "0", 10, 30, 2},  // "no time-out" would wait for ever on a silent server
        {"-5", "-0.5", 10, 30, 2}, {"1e9", "86400", 300, 300, 2},  // capped: as good as for ever
        {"2.5", "12", 2.5, 12, 0}, {"300", "0.25", 300, 0.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.connect) + " / " + c.total);
        // The log keeps entries from earlier cases, so each case counts only what its own load
        // adds.
        const int before = log().Count("is not a usable time-out");
        const ServerSettings& s = Load(
            std::string(R"({"ServerBaseUrl": "http://127.0.0.1:9/", "ConnectTimeoutSeconds": )") +
            c.connect + R"(, "TotalTimeoutSeconds": )" + c.total + "}");
        EXPECT_EQ(s.ConnectTimeoutSeconds, c.wantConnect);
        EXPECT_EQ(s.TotalTimeoutSeconds, c.wantTotal);
        EXPECT_EQ(s.ServerBaseUrl, "http://127.0.0.1:9");
        EXPECT_EQ(log().Count("is not a usable time-out") - before, c.warnings);
    }
    EXPECT_TRUE(log().Contains(
        "Server settings: TotalTimeoutSeconds 0 is not a usable time-out; using 30 seconds"));
}

}  // namespace
