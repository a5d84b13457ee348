#include "storage/sqlite/connection.h"

#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "base/clock.h"
#include "storage/sqlite/check.h"

namespace corvane::storage::sqlite {
namespace {

// SQLite's own handler backs off to ten tries a second, and so can miss every gap between the
// transactions of a busy writer until its time is up. Returns 0 to give up.
int wait_for_lock(void* /*context*/, int earlier_waits) {
  thread_local Instant deadline;
  if (earlier_waits == 0) {
    deadline = SteadyClock::now() + Connection::busy_timeout;
  }
  std::this_thread::sleep_for(Milliseconds(1));
  return SteadyClock::now() < deadline ? 1 : 0;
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

}  // namespace

void Connection::Closer::operator()(sqlite3* handle) const {
  sqlite3_close_v2(handle);
}

StoreResult<Connection> Connection::open(const std::filesystem::path& file, Access access) {
  const int mode = access == Access::read_write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                : SQLITE_OPEN_READONLY;
  const std::string name = access == Access::immutable ? immutable_uri(file) : file.string();
  sqlite3* handle = nullptr;
  const int code =
      sqlite3_open_v2(name.c_str(), &handle, mode | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  // Even a failed opening leaves a handle to close.
  Connection connection(handle);
  TRY(check(handle, code));
  TRY(check(handle, sqlite3_busy_handler(handle, wait_for_lock, nullptr)));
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

std::filesystem::path Connection::file() const {
  const char* name = sqlite3_db_filename(handle_.get(), "main");
  return name != nullptr ? name : "";
}

}  // namespace corvane::storage::sqlite
