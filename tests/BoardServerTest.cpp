// The ilavi-board program over HTTP: CORS for a page on another origin, the limits httplib
// enforces answered in the board's form, acknowledged writes surviving kill -9, the secret
// kept out of the output and the file, and the page's folder served safely.
#include "tests/DbTesting.h"
#include "tests/BoardTesting.h"
#include "tests/support/BoardServer.h"

#include "server/Addresses.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ilavi::test {
namespace {

using namespace std::chrono_literals;

// The ş takes two bytes in UTF-8, and replies are compared with this text byte for byte, so the
// tests also check that non-ASCII names and the order of the keys come back unchanged.
const char* const kRecord = R"({"username":"Ayşe","score":81,"time":12345})";

httplib::Headers withSecret(const std::string& secret) { return {{"X-Ilavi-Secret", secret}}; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An ofstream does not create folders, so the parents are made first. An existing file is
// replaced. The temporary stream closes at the end of its statement, so the text is written out
// before the function returns and the board or a timestamp call can look at the file.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(BoardServer, AnswersAPageOnAnotherOriginAndRefusesLargeBodies) {
    TempDir dir;
    BoardServer board({"--data-dir", dir.path().string()});
    ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
    auto http = board.client();
    const std::string secret = newSecret();

    // A browser sends this OPTIONS request by itself before a cross-origin PUT with a JSON body or
    // a custom header. It carries no secret, so the board has to answer it without one.
    auto preflight =
        http->Options("/Bul/-Na.json", {{"Origin", "http://page.example"},
                                        {"Access-Control-Request-Method", "PUT"},
                                        {"Access-Control-Request-Headers", "content-type,x-ilavi-secret"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    for (const char* method : {"GET", "PUT", "PATCH", "DELETE"}) {
        EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find(method), std::string::npos)
            << method;
    }
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("X-Ilavi-Secret"), std::string::npos);

    auto put = http->Put("/Bul/-Na.json", withSecret(secret), kRecord, "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(put->get_header_value("Access-Control-Allow-Origin"), "*");
    // A script on another origin can read Retry-After only when the reply lists it as exposed.
    EXPECT_NE(put->get_header_value("Access-Control-Expose-Headers").find("Retry-After"), std::string::npos);

    // Over 4 KB: refused before it is read, in the board's form, CORS and all.
    const std::string huge = R"({"username":")" + std::string(5000, 'x') + R"(","score":1,"time":1})";
    // Sent with the same path and secret as the accepted write, so its size is the only reason
    // left to refuse it.
    auto big = http->Put("/Bul/-Na.json", withSecret(secret), huge, "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(big->body, R"({"error":"Payload too large"})");
    EXPECT_EQ(big->get_header_value("Access-Control-Allow-Origin"), "*");
    // No secret goes with this one. The CORS header has to be on refusals too, or the page's
    // script could not see the status.
    auto denied = http->Put("/Bul/-Na.json", kRecord, "application/json");
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->status, 401);
    EXPECT_EQ(denied->get_header_value("Access-Control-Allow-Origin"), "*");

    // Reading needs no secret. Getting the first record back also shows that neither refused write
    // changed it.
    auto read = http->Get("/Bul/-Na.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->body, kRecord);
    // The board also answers under /board/, as it does beside the page.
    auto prefixed = http->Get(R"(/board/Bul.json?orderBy=%22time%22&limitToFirst=100)");
    ASSERT_TRUE(prefixed);
    // A list comes back as an object keyed by record id, here {"-Na":{...}} with the stored record
    // inside it.
    EXPECT_EQ(prefixed->body, std::string(R"({"-Na":)") + kRecord + "}");

    // The secret is never printed, and the store keeps only its hash.
    EXPECT_EQ(board.program().errorsSoFar().find(secret), std::string::npos);
    // The board is still running here, so files it keeps only while open are searched too. The
    // iterator does not go into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(fileText(entry.path()).find(secret), std::string::npos) << entry.path();
    }
}

TEST(BoardServer, LimitsWritesByTheAddressAProxyNames) {
    TempDir dir;
    // Every write gets its own record and a new secret, so the address is all that the writes of
    // one call can share. A request with no answer is noted as -1, which makes the comparison of
    // the lists fail without touching a missing reply.
    const auto writes = [&](BoardServer& board, const std::vector<std::string>& forwarded) {
        std::vector<int> statuses;
        auto http = board.client();
        for (std::size_t i = 0; i < forwarded.size(); ++i) {
            auto put = http->Put("/Bul/-N" + std::to_string(i) + ".json",
                                 {{"X-Ilavi-Secret", newSecret()}, {"X-Forwarded-For", forwarded[i]}}, kRecord,
                                 "application/json");
            statuses.push_back(put ? put->status : -1);
            if (put && put->status == 429) {
                EXPECT_GE(std::stoi(put->get_header_value("Retry-After")), 1);
            }
        }
        return statuses;
    };
    // Behind a proxy: the last entry is the proxy's word; what the caller put before it is not.
    BoardServer proxied({"--data-dir", (dir.path() / "a").string(), "--writes-per-minute", "2",
                         "--client-address-header", "X-Forwarded-For"});
    ASSERT_TRUE(proxied.ready()) << proxied.program().errorsSoFar();
    EXPECT_EQ(writes(proxied, {"10.0.0.1", "1.1.1.1, 10.0.0.1", "2.2.2.2, 10.0.0.1", "10.0.0.2"}),
              (std::vector<int>{200, 200, 429, 200}));
    // Not behind one: the header is whatever the caller wrote, and is ignored.
    BoardServer direct({"--data-dir", (dir.path() / "b").string(), "--writes-per-minute", "2"});
    ASSERT_TRUE(direct.ready()) << direct.program().errorsSoFar();
    // All three writes come from the same test client, so they share one count and the third is
    // refused, whatever addresses their headers name.
    EXPECT_EQ(writes(direct, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}), (std::vector<int>{200, 200, 429}));
}

TEST(BoardServer, AnAcknowledgedWriteSurvivesKillNine) {
    TempDir dir;
    const std::vector<std::string> args{"--data-dir", dir.path().string(), "--writes-per-minute", "0"};
    const std::string secret = newSecret();
    int port = 0;
    for (int round = 0; round < 5; ++round) {
        // The first round passes port 0. Later rounds pass the port the round before reported, on
        // the same data folder, so each restart has to take up both right after a kill.
        BoardServer board(args, port);
        ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
        port = board.port();
        auto http = board.client();
        if (round > 0) {
            // What the last round had acknowledged just before it was killed.
            auto back = http->Get("/Bul/-Na.json");
            ASSERT_TRUE(back);
            // Round 3, for example, expects 1002, written in round 2. The time grows each round,
            // so an older record cannot pass for the newest, and a record without a time reads as
            // -1.
            EXPECT_EQ(nlohmann::json::parse(back->body).value("time", -1), 1000 + round - 1) << back->body;
        }
        const std::string body = R"({"username":"Ayşe","score":81,"time":)" + std::to_string(1000 + round) + "}";
        // The secret is the same in every round, so after a restart the board must still recognise
        // the owner of the record from what it stored.
        auto put = http->Put("/Bul/-Na.json", withSecret(secret), body, "application/json");
        ASSERT_TRUE(put);
        ASSERT_EQ(put->status, 200);
        // The kill follows the 200 at once, leaving no orderly shutdown in which a delayed write
        // could be saved.
        ASSERT_TRUE(board.program().killNow());
    }
}

TEST(BoardServer, ServesHttpsWithTheCertificateMadeOnce) {
    TempDir dir;
    const std::string make =
        std::string(ILAVI_SOURCE_DIR) + "/scripts/board-cert '" + dir.path().string() + "' >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const auto cert = dir.path() / "board-cert.pem";
    const auto made = std::filesystem::last_write_time(cert);
    ASSERT_EQ(std::system(make.c_str()), 0);
    EXPECT_EQ(std::filesystem::last_write_time(cert), made);  // the same addresses: the same certificate
    BoardServer board({"--data-dir", dir.path().string(), "--tls-cert", cert.string(), "--tls-key",
                       (dir.path() / "board-key.pem").string()});
    ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(board.banner().back().rfind("serving https://127.0.0.1:", 0), 0u);
    httplib::SSLClient https("127.0.0.1", board.port());
    // The client is told to trust the certificate just made. With verification on, the request
    // succeeds only if the board presents a certificate that this one vouches for and that is
    // valid for 127.0.0.1.
    https.set_ca_cert_path(cert.c_str());
    https.enable_server_certificate_verification(true);
    auto put = https.Put("/Bul/-Na.json", withSecret(newSecret()), kRecord, "application/json");
    ASSERT_TRUE(put) << httplib::to_string(put.error());
    EXPECT_EQ(put->status, 200);
}

TEST(BoardServer, PrintsTheAddressesAPhoneCanOpen) {
    for (const auto& url : board::reachableUrls("0.0.0.0", 8090, false)) {
        EXPECT_EQ(url.find("0.0.0.0"), std::string::npos) << url;
        EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
        EXPECT_NE(url.find(":8090/"), std::string::npos) << url;
    }
    EXPECT_EQ(board::reachableUrls("127.0.0.1", 9, true), std::vector<std::string>{"https://127.0.0.1:9/"});
    // An IPv6 address needs brackets, or its colons would run into the one before the port.
    EXPECT_EQ(board::reachableUrls("::1", 9, false), std::vector<std::string>{"http://[::1]:9/"});
}

// Starts a board on a small web folder whose neighbours must stay out of reach. dir_ is declared
// first and so destroyed last, after the client and the board that use it.
class BoardWeb : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = dir_.path() / "web";
        writeFile(page_ / "index.html", "<!doctype html><title>İl Avı</title>" + std::string(2000, ' '));
        writeFile(page_ / "index.js", "console.log('ilavi');\n" + std::string(3000, ';'));
        // The length is given by hand: the byte 0x89, the three letters, CR and LF make six.
        writeFile(page_ / "icon.png", std::string("\x89PNG\r\n", 6));
        writeFile(page_ / "sub" / "note.txt", "inside");
        writeFile(page_ / ".hidden", "hidden");
        // The word "outside" appears in no other file here, so finding it in a reply means this
        // file leaked.
        writeFile(dir_.path() / "secret.txt", "outside");
        std::filesystem::create_symlink(dir_.path() / "secret.txt", page_ / "out.txt");
        // This link leads out to the parent folder, yet /up/web/index.html comes back inside
        // through it. The two paths under /up show that the place finally reached decides.
        std::filesystem::create_symlink(dir_.path(), page_ / "up");
        std::filesystem::create_symlink(page_ / "sub" / "note.txt", page_ / "in.txt");
        board_ = std::make_unique<BoardServer>(
            std::vector<std::string>{"--data-dir", (dir_.path() / "data").string(), "--web", page_.string()});
        ASSERT_TRUE(board_->ready()) << board_->program().errorsSoFar();
        http_ = board_->client();
    }

    TempDir dir_;
    std::filesystem::path page_;
    std::unique_ptr<BoardServer> board_;
    std::unique_ptr<httplib::Client> http_;
};

TEST_F(BoardWeb, ServesOnlyFilesInsideTheFolder) {
    // A symlink is followed only to a file inside the folder; ".." is never taken (a browser
    // has already resolved it in any address it sends).
    const std::vector<std::pair<std::string, int>> table = {
        {"/", 200},
        {"/index.html", 200},
        {"/sub/note.txt", 200},
        {"/in.txt", 200},
        {"/sub/../index.html", 404},
        {"/sub/", 404},
        {"/sub", 404},
        {"/missing.js", 404},
        {"/.hidden", 404},
        {"/../secret.txt", 404},
        {"/%2e%2e/secret.txt", 404},
        {"/%2E%2E%2Fsecret.txt", 404},
        {"/sub/%2e%2e/%2e%2e/secret.txt", 404},
        {"/sub/..%2f..%2fsecret.txt", 404},
        {"/out.txt", 404},
        {"/up/secret.txt", 404},
        {"/up/web/index.html", 200},
        {"/index.html%00.png", 404},
        {"/%zz", 404},
        {"/sub\\..\\..\\secret.txt", 404},
    };
    // The body is searched whatever the status, so an error reply that carried the outside text
    // would fail as well.
    for (const auto& [path, status] : table) {
        auto reply = http_->Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, status) << path;
        EXPECT_EQ(reply->body.find("outside"), std::string::npos) << path;
    }
    auto post = http_->Post("/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    // Beside the page, the board's requests are only those under /board/.
    auto put = http_->Put("/board/Bul/-Na.json", withSecret(newSecret()), kRecord, "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    // The record was just stored under /board/, so the 404 comes from the path and not from a
    // missing record.
    auto notBoard = http_->Get("/Bul/-Na.json");
    ASSERT_TRUE(notBoard);
    EXPECT_EQ(notBoard->status, 404);
}

TEST_F(BoardWeb, CompressesAsAskedAndAnswersNotModified) {
    const std::string js = fileText(page_ / "index.js");
    for (const char* encoding : {"br", "gzip", "gzip, deflate, br", "br;q=0, gzip", "identity", "br;q=0"}) {
        auto reply = http_->Get("/index.js", {{"Accept-Encoding", encoding}});
        ASSERT_TRUE(reply) << encoding;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, js) << encoding;  // the client undoes the encoding
        // "br;q=0, gzip" rules br out and gives gzip. When both are allowed equally, br wins.
        // "identity" and "br;q=0" expect no Content-Encoding header, which reads as an empty
        // string.
        const std::string expected = std::string(encoding) == "br" || std::string(encoding) == "gzip, deflate, br"
                                         ? "br"
                                     : std::string(encoding).find("gzip") != std::string::npos ? "gzip"
                                                                                               : "";
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), expected) << encoding;
        // Vary is expected on the unencoded replies too, so that a cache does not hand one
        // client's encoding to another.
        EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding");
    }
    auto png = http_->Get("/icon.png", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_TRUE(png);
    // PNG data is already compressed, so it goes out as it is even when the client accepts br and
    // gzip.
    EXPECT_EQ(png->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");

    auto first = http_->Get("/index.js", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty());
    ASSERT_FALSE(modified.empty());
    auto same = http_->Get("/index.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304);
    EXPECT_EQ(same->body, "");
    // The date alone, without a tag, is also enough for a 304.
    auto since = http_->Get("/index.js", {{"If-Modified-Since", modified}});
    ASSERT_TRUE(since);
    EXPECT_EQ(since->status, 304);
    // Another encoding is another representation: its tag differs.
    auto br = http_->Get("/index.js", {{"Accept-Encoding", "br"}, {"If-None-Match", etag}});
    ASSERT_TRUE(br);
    EXPECT_EQ(br->status, 200);

    // A new build of the file: a new tag, the new bytes.
    writeFile(page_ / "index.js", "console.log('new');");
    // HTTP dates count whole seconds, and the rewrite may fall in the same second as the first
    // version. Moving the time 5 s ahead makes the change visible in Last-Modified as well.
    std::filesystem::last_write_time(page_ / "index.js", std::filesystem::last_write_time(page_ / "index.js") + 5s);
    auto fresh = http_->Get("/index.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status, 200);
    EXPECT_EQ(fresh->body, "console.log('new');");
    EXPECT_NE(fresh->get_header_value("ETag"), etag);
}

}  // namespace
}  // namespace ilavi::test
