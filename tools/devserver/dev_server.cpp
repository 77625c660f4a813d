#include "dev_server.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "fixture.h"
#include "form_fields.h"

namespace devserver {

namespace {

namespace fs = std::filesystem;

// Must agree with the creative route's pattern, because the handler cuts this many characters off
// the path: "/orvoads/ads/a/b.png" leaves "a/b.png".
constexpr const char* kCreativePrefix = "/orvoads/ads/";

// Only ASCII letters are lowered, whatever the locale, so "A.PNG" is still image/png. An unknown
// or missing extension gives the general binary type.
std::string ContentTypeFor(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".webp") return "image/webp";
    if (ext == ".mp4" || ext == ".m4v") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// Compares only the start, so a charset after the type is accepted. A request without the header
// is not a form.
bool IsForm(const httplib::Request& req) {
    return req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

bool ReadFile(const fs::path& file, std::string& data) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    data = content.str();
    return !in.bad();
}

void Send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace

// The handlers capture a pointer to this object, so it must outlive the listening thread.
struct DevServer::Impl {
    std::chrono::milliseconds delay{0};
    std::atomic<Region> region{Region::Fixture};  // read by the workers
    std::function<void(const std::string&)> sink;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::unique_ptr<Fixture> fixture;
    int port = 0;

    mutable std::mutex mutex;  // guards the members below; handlers run on worker threads
    std::vector<std::string> log;
    std::string lastError;

    // Sleeps on the worker that serves the request, so requests on other workers carry on
    // meanwhile.
    void Hold() const {
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
    }

    // Runs before the response is written, so a client that has its answer also finds the
    // request in the log.
    void Record(const httplib::Request& req, const httplib::Response& res) {
        // The path arrives percent-decoded and the query raw; both can carry anything.
        std::string line = Printable(req.method) + " " + Printable(req.path);
        // Looks in the target because the path comes without its query. For "/a?x=1" the mark is
        // at 2, and the fields are parsed from "x=1".
        const size_t query = req.target.find('?');
        if (query != std::string::npos)
            line += "?" + DescribeFields(ParseForm(req.target.substr(query + 1)), '&');
        if (req.method == "POST") {
            if (IsForm(req)) {
                const std::string fields = DescribeFields(ParseForm(req.body));
                if (!fields.empty()) line += " " + fields;
            } else if (!req.body.empty()) {
                line += " <" + std::to_string(req.body.size()) + " bytes, not a form>";
            }
        }
        line += " -> " + std::to_string(res.status) + " (" + std::to_string(res.body.size()) +
                " bytes)";
        // The sink is copied under the lock but called after it is released, so it may call
        // RequestLog without a deadlock. Several workers can be inside the sink at once.
        std::function<void(const std::string&)> out;
        {
            std::lock_guard lock(mutex);
            log.push_back(line);
            out = sink;
        }
        if (out) out(line);
    }

    void Routes(httplib::Server& svr) {
        svr.Get(kProbePath, [this](const httplib::Request&, httplib::Response& res) {
            Hold();
            res.status = 204;
        });
        svr.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            Hold();
            res.set_content(
                "Ricochet Duel development server\n"
                "POST /lumo/fetchproject.php, /lumo/fetchadplacements.php, "
                "/al/fetchServerAdIds.php,\n"
                "     /orvoads/scripts/fetchcpproject.php, /orvoads/scripts/fetchcpadurl.php\n"
                "GET  /orvoads/ads/<link>, /getconfig/pubvendors, /generate_204\n",
                "text/plain");
        });
        // "?eea=1" or "?eea=0" answers for or against the EEA whatever the fixture says, so
        // the consent dialog can be tried without a fixture folder of its own; without it the
        // server's region setting decides.
        svr.Get("/getconfig/pubvendors",
                [this](const httplib::Request& req, httplib::Response& res) {
                    Hold();
                    const std::string eea = req.get_param_value("eea");
                    // Read once, so a SetRegion during the request cannot change the answer
                    // halfway. An `eea` other than "0" or "1" leaves this value standing.
                    Region answer = region.load();
                    if (eea == "1") answer = Region::InEea;
                    if (eea == "0") answer = Region::OutsideEea;
                    if (answer == Region::Fixture)
                        Send(res, fixture->Region());
                    else
                        Send(res, {200, "application/json",
                                   std::string(R"({"is_request_in_eea_or_unknown":)") +
                                       (answer == Region::InEea ? "true}" : "false}")});
                });
        svr.Get(R"(/orvoads/ads/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Hold();
            // req.path is already percent-decoded, so "%2e%2e" arrives as ".." and is refused.
            const std::string link = req.path.substr(std::string_view(kCreativePrefix).size());
            const auto file = fixture->CreativeFile(link);
            std::string data;
            // A link the fixture turns down and a file that cannot be read get the same 404.
            if (!file || !ReadFile(*file, data)) {
                res.status = 404;
                res.set_content("Not found", "text/plain");
                return;
            }
            res.set_content(data, ContentTypeFor(*file).c_str());
        });
        // Takes a POST to any path. The form check comes first, so a body of another type gets
        // status 200 with the kNotAForm text even where a form would get 404.
        svr.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Hold();
            if (!IsForm(req)) {
                Send(res, Reply{200, "text/plain; charset=utf-8", std::string(replies::kNotAForm)});
                return;
            }
            // req.params would come sorted by name; the body keeps the order the client sent.
            const auto reply = fixture->AnswerForm(req.path, ParseForm(req.body));
            if (!reply) {
                res.status = 404;
                res.set_content("Not found", "text/plain");
                return;
            }
            Send(res, *reply);
        });
        // One hook logs for all the routes above, so no handler has to call Record itself.
        svr.set_post_routing_handler(
            [this](const httplib::Request& req, httplib::Response& res) { Record(req, res); });
    }
};

DevServer::DevServer() : impl_(std::make_unique<Impl>()) {}

// Stop must come before impl_ is destroyed: destroying a thread that is still joinable ends the
// program.
DevServer::~DevServer() {
    Stop();
}

void DevServer::SetDelay(std::chrono::milliseconds delay) {
    impl_->delay = delay;
}

void DevServer::SetRegion(Region region) {
    impl_->region = region;
}

// An empty function switches the sink off, since Record tests it before calling.
void DevServer::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(impl_->mutex);
    impl_->sink = std::move(sink);
}

// Stops a running server first, so a failed Start leaves none running. The reason for a false
// result is in LastError.
bool DevServer::Start(const std::string& fixtureDir, int port) {
    Stop();
    // Returns false so that a failing step can store its message and leave in one statement.
    auto setError = [this](std::string message) {
        std::lock_guard lock(impl_->mutex);
        impl_->lastError = std::move(message);
        return false;
    };

    // Loaded into a local first, so a failed load keeps the earlier fixture and its warnings.
    auto fixture = std::make_unique<Fixture>();
    std::string error;
    if (!fixture->Load(fixtureDir, error)) return setError(error);
    impl_->fixture = std::move(fixture);

    auto server = std::make_unique<httplib::Server>();
    // Downloads run side by side and each keeps its connection alive, so the pool is wider
    // than httplib's default and idle connections are let go soon.
    server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server->set_keep_alive_timeout(2);
    // Headers and body go out in two writes; without this, Nagle holds the body for the
    // client's delayed ACK (40 ms a request).
    server->set_tcp_nodelay(true);
    // Routes are set before the thread listens, so no worker sees the table change.
    impl_->Routes(*server);

    // Stays at -1 when a fixed port cannot be bound. With port 0 the system picks one, and Port
    // and BaseUrl report that number.
    int bound = -1;
    if (port == 0) {
        bound = server->bind_to_any_port("127.0.0.1");
    } else if (server->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) return setError("cannot listen on 127.0.0.1:" + std::to_string(port));

    impl_->port = bound;
    impl_->server = std::move(server);
    // Stays valid for the thread's whole life, because Stop joins the thread before it resets the
    // server.
    httplib::Server* raw = impl_->server.get();
    impl_->thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() only takes effect once the listening loop runs, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!raw->is_running()) {
        Stop();
        return setError("the listening thread did not start");
    }
    return true;
}

// The order matters: stop() makes the listening call return, join waits for that, and only then
// may the server go. Each step allows for a server that never started, so a second Stop is
// harmless. The log, the fixture and the last error are kept.
void DevServer::Stop() {
    if (impl_->server) impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->server.reset();
    impl_->port = 0;
}

bool DevServer::IsRunning() const {
    return impl_->server && impl_->server->is_running();
}

int DevServer::Port() const {
    return impl_->port;
}

// Before Start and after Stop the port is 0, and the URL ends in ":0".
std::string DevServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string DevServer::LastError() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastError;
}

// Belongs to the last fixture that loaded, even after Stop; empty before the first.
std::vector<std::string> DevServer::Warnings() const {
    return impl_->fixture ? impl_->fixture->Warnings() : std::vector<std::string>{};
}

// Returns a copy made under the lock, so the caller can walk it while workers add lines.
std::vector<std::string> DevServer::RequestLog() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

void DevServer::ClearRequestLog() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

// Tries the folder beside the executable, then one level up, then the source tree if it was
// compiled in. For /b/bin/tool the first two are /b/bin/resources/devserver and
// /b/resources/devserver.
std::string DevServer::DefaultFixtureDir() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "resources" / "devserver");
        candidates.push_back(exe.parent_path().parent_path() / "resources" / "devserver");
    }
#ifdef RICOCHET_SOURCE_DIR
    candidates.push_back(fs::path(RICOCHET_SOURCE_DIR) / "resources" / "devserver");
#endif
    // The first folder holding projects.json wins. If none does, the last candidate is returned
    // all the same, so the result need not exist.
    for (const auto& dir : candidates)
        if (fs::exists(dir / "projects.json", ec)) return dir.lexically_normal().string();
    return candidates.empty() ? std::string("resources/devserver")
                              : candidates.back().lexically_normal().string();
}

}  // namespace devserver
