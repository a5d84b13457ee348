#include "storage/sqlite/connection.h"

#include <string_view>
#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "base/clock.h"
#include "storage/sqlite/check.h"

namespace corvane::storage::sqlite {

struct Connection::Waiting {
  LockWait settings;
  Instant deadline;
};

namespace {

// SQLite's own handler backs off to ten tries a second, and so can miss every gap between the
// transactions of a busy writer until its time is up. Returns 0 to give up.
int wait_for_lock(void* context, int earlier_waits) {
  auto& waiting = *static_cast<Connection::Waiting*>(context);
  if (earlier_waits == 0) {
    waiting.deadline = SteadyClock::now() + waiting.settings.timeout;
  }
  constexpr Milliseconds between_tries(1);
  if (waiting.settings.pause) {
    waiting.settings.pause(between_tries);
  } else {
    std::this_thread::sleep_for(between_tries);
  }
  return SteadyClock::now() < waiting.deadline ? 1 : 0;
}

// "file:" and the absolute path, with what a URI would read otherwise escaped.
std::string immutable_uri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// contains_text(text, part): 1 when `part` is found in `text`, 0 when not, NULL when either is.
// What `instr(text, part) > 0` gives, found as the standard library finds it: SQLite's instr
// compares the part at every character, which is most of a search's time over a long history.
void contains_text(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL ||
      sqlite3_value_type(values[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto text_of = [](sqlite3_value* value) {
    const auto* const bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string_view(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(value)));
  };
  const std::string_view text = text_of(values[0]);
  const std::string_view part = text_of(values[1]);
  sqlite3_result_int(context, text.find(part) != std::string_view::npos ? 1 : 0);
}

}  // namespace

void Connection::Closer::operator()(sqlite3* handle) const {
  sqlite3_close_v2(handle);
}

Connection::Connection(sqlite3* handle, std::unique_ptr<Waiting> waiting)
    : waiting_(std::move(waiting)), handle_(handle) {}

Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

StoreResult<Connection> Connection::open(const std::filesystem::path& file, Access access,
                                         LockWait lock_wait) {
  const int mode = access == Access::read_write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                : SQLITE_OPEN_READONLY;
  const std::string name = access == Access::immutable ? immutable_uri(file) : file.string();
  sqlite3* handle = nullptr;
  const int code =
      sqlite3_open_v2(name.c_str(), &handle, mode | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  // Even a failed opening leaves a handle to close.
  Connection connection(handle, std::make_unique<Waiting>(Waiting{std::move(lock_wait), {}}));
  TRY(check(handle, code));
  TRY(check(handle, sqlite3_busy_handler(handle, wait_for_lock, connection.waiting_.get())));
  TRY(check(handle, sqlite3_create_function(handle, "contains_text", 2,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, contains_text, nullptr, nullptr)));
  return connection;
}

StoreResult<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  TRY(check(handle_.get(), sqlite3_prepare_v2(handle_.get(), sql.data(),
                                              static_cast<int>(sql.size()), &statement, nullptr)));
  return Statement(statement);
}

StoreStatus Connection::execute_batch(const char* sql) {
  return check(handle_.get(), sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr));
}

int64_t Connection::changed_rows() const {
  return sqlite3_changes64(handle_.get());
}

bool Connection::read_only() const {
  return sqlite3_db_readonly(handle_.get(), "main") == 1;
}

bool Connection::in_transaction() const {
  return sqlite3_get_autocommit(handle_.get()) == 0;
}

std::filesystem::path Connection::file() const {
  const char* name = sqlite3_db_filename(handle_.get(), "main");
  return name != nullptr ? name : "";
}

}  // namespace corvane::storage::sqlite
