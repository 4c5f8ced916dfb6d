#pragma once
// Database events: listen to a set of names on a connection. Notifications
// arrive on a client thread and are handed to the event poster, which the ui
// layer sets so that the handler runs on its loop; without one, the handler
// runs on the client thread. The registration is renewed when the connection
// reopens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/StringList.h"

namespace db {

using TEventPoster = std::function<void(std::function<void()>)>;
// Sets the process-wide poster (empty: run inline).
void SetEventPoster(TEventPoster poster);

class TIBEvents : public TIBDatabaseClient {
public:
    explicit TIBEvents(TIBDatabase* db = nullptr);
    ~TIBEvents() override;
    TIBEvents(const TIBEvents&) = delete;
    TIBEvents& operator=(const TIBEvents&) = delete;

    std::string Name;
    TIBDatabase* Database() const { return db_; }
    void SetDatabase(TIBDatabase* db);
    // The names listened to (duplicates are ignored when registering).
    rtl::TStringList& Events() { return names_; }

    void RegisterEvents();
    void UnRegisterEvents();
    bool Registered() const { return !groups_.empty(); }

    // Runs once per notification with the name and how many times it was
    // posted since the previous notification.
    std::function<void(TIBEvents&, const std::string& eventName, int count)> OnEventAlert;

    void DatabaseConnected() override;
    void DatabaseDisconnecting() override;
    void DatabaseFreed() override;

    struct Group;
    struct Alive;

private:
    TIBDatabase* db_ = nullptr;
    rtl::TStringList names_;
    std::vector<std::unique_ptr<Group>> groups_;
    bool reRegister_ = false;
    std::shared_ptr<Alive> alive_;
};

}  // namespace db
