#pragma once

// A remote data module for the tests: a provider over a small table held in memory, a
// provider of account sets that answers before login, and a few methods.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/packet.h"
#include "platform/multitier/remotedatamodule.h"
#include "testsupport/waitfor.h"

namespace multitier_test {

using data::DataPacket;
using data::PacketRow;
using data::Variant;

// Waits for a condition that another thread brings about; a generous limit, so that a slow
// machine never fails it.
template <class F>
bool Eventually(F condition) {
    return testsupport::WaitFor(condition, std::chrono::seconds(20));
}

// Instances alive, so that a test sees the server free them.
inline std::atomic<int> LiveModules{0};
// Requests of the method "Work" that began, and those that were stopped by a cancel.
inline std::atomic<int> StartedWork{0};
inline std::atomic<int> CancelledWork{0};

// The rows of a table (ID, NAME, AMOUNT) kept by the provider itself. Changes are matched by
// ID and refused when the row no longer holds the values the client read.
class TMemoryTableProvider : public multitier::TCustomProvider {
public:
    TMemoryTableProvider() {
        table_.TableName = "FA_TEST";
        table_.Fields = {{"ID", data::ftInteger, 0, 0, 0, false, true},
                         {"NAME", data::ftString, 20, 0, 0, false, false},
                         {"AMOUNT", data::ftFloat, 0, 0, 0, false, false}};
        table_.Rows = {Row(1, "desk", 120.5), Row(2, "chair", 45), Row(3, "lathe", 8300),
                       Row(4, "lamp", 12.25)};
    }

    static PacketRow Row(int id, const std::string& name, double amount) {
        return PacketRow{data::usUnmodified, {Variant(id), Variant(name), Variant(amount)}, {}};
    }
    const DataPacket& Table() const { return table_; }

    // "name N" answers row N's name; "touch N" changes row N behind the clients' backs;
    // "repeat N" answers N letters; "rows" the table as a packet.
    Variant DataRequest(const Variant& input) override {
        std::string text = input.AsString();
        if (text.rfind("repeat ", 0) == 0)
            return Variant(std::string(std::stoul(text.substr(7)), 'x'));
        if (text == "rows") return data::PacketToVariant(table_);
        if (text.rfind("name ", 0) == 0) return Find(std::stoi(text.substr(5)))->Values[1];
        if (text.rfind("touch ", 0) == 0) {
            Find(std::stoi(text.substr(6)))->Values[1] = Variant("changed elsewhere");
            return Variant();
        }
        return Variant("echo:" + text);
    }

    DataPacket GetRecords(int count, int& recordsOut, int options, const std::string&,
                          data::TParams&, Variant&) override {
        if (options & data::grReset) cursor_ = 0;
        DataPacket packet = table_;
        packet.Rows.clear();
        while (cursor_ < table_.Rows.size() &&
               (count < 0 || static_cast<int>(packet.Rows.size()) < count))
            packet.Rows.push_back(table_.Rows[cursor_++]);
        recordsOut = static_cast<int>(packet.Rows.size());
        return packet;
    }

    std::vector<data::TUpdateError> ApplyUpdates(const DataPacket& delta, int maxErrors,
                                                 int& errorCount, Variant&) override {
        DataPacket before = table_;
        std::vector<data::TUpdateError> errors;
        for (std::size_t i = 0; i < delta.Rows.size(); ++i) {
            const PacketRow& row = delta.Rows[i];
            const std::vector<Variant>& key =
                row.Status == data::usModified ? row.OldValues : row.Values;
            PacketRow* current = Find(key[0].AsInteger());
            auto refuse = [&](const std::string& message) {
                errors.push_back({static_cast<int>(i), message, 1,
                                  current ? current->Values : std::vector<Variant>{}});
            };
            if (row.Status == data::usInserted) {
                if (current) {
                    refuse("Key violation");
                    continue;
                }
                table_.Rows.push_back(PacketRow{data::usUnmodified, row.Values, {}});
            } else if (!current || current->Values != key) {
                refuse("Record changed by another user");
            } else if (row.Status == data::usModified) {
                current->Values = row.Values;
            } else {
                std::erase_if(table_.Rows, [&](const PacketRow& r) { return &r == current; });
            }
        }
        errorCount = static_cast<int>(errors.size());
        if (maxErrors >= 0 && errorCount > maxErrors) table_ = before;
        return errors;
    }

    data::TParams GetParams(Variant&) override {
        data::TParams params;
        params.CreateParam(data::ftInteger, "X", data::ptInput);
        params.CreateParam(data::ftInteger, "Result", data::ptOutput);
        return params;
    }

    // Doubles the parameter X into Result.
    void Execute(const std::string& commandText, data::TParams& params, Variant&) override {
        if (commandText != "double") throw base::EDatabaseError("Unknown command " + commandText);
        params.ParamByName("Result").SetAsInteger(params.ParamByName("X").AsInteger() * 2);
    }

private:
    PacketRow* Find(int id) {
        for (PacketRow& r : table_.Rows)
            if (r.Values[0].AsInteger() == id) return &r;
        return nullptr;
    }

    DataPacket table_;
    std::size_t cursor_ = 0;
};

class TFakeModule : public multitier::TRemoteDataModule {
public:
    // A guarded module answers only the account sets and LoginOperator until an operator has
    // logged in with the password "right".
    explicit TFakeModule(bool guarded = false) {
        ++LiveModules;
        if (guarded) RequireLogin();
        accountSets_.SetAllowedBeforeLogin(true);
        accountSets_.OnDataRequest = [](multitier::TCustomProvider*, const Variant&) {
            return Variant("zw0001;zw0002");
        };
        RegisterProvider("ProviderSelect", table_);
        RegisterProvider("ProviderAccountSets", accountSets_);
        RegisterMethod("NewLogin", [this](std::vector<Variant>& args) {
            dataBaseName_ = args.at(1).AsString();
            return Variant(dataBaseName_ != "missing");
        });
        RegisterMethod("GetServerName", [this](std::vector<Variant>&) {
            return Variant("SERVER/" + dataBaseName_ + "/reader/secret");
        });
        // In-out arguments: the server fills them.
        RegisterMethod("getdatainfo", [](std::vector<Variant>& args) {
            args.at(0) = Variant("SERVER");
            args.at(1) = Variant("reader");
            args.at(2) = Variant("secret");
            return Variant(true);
        });
        RegisterMethod("Add", [](std::vector<Variant>& args) {
            return Variant(args.at(0).AsInt64() + args.at(1).AsInt64());
        });
        RegisterMethod("Fail", [](std::vector<Variant>&) -> Variant {
            throw base::EInOutError("Disk full", 28);
        });
        // Works until it is cancelled (at most a minute), then fails as a cancelled query does.
        RegisterMethod("Work", [this](std::vector<Variant>&) -> Variant {
            cancel_ = false;
            ++StartedWork;
            auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!cancel_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!cancel_) return Variant("done");
            ++CancelledWork;
            throw base::EDatabaseError("The query was cancelled.");
        });
        RegisterMethod(
            "LoginOperator",
            [this](std::vector<Variant>& args) {
                bool ok = args.at(1).AsString() == "right";
                SetLoggedIn(ok);
                return Variant(ok);
            },
            true);
        MarkSecretArguments("LoginOperator");
    }
    ~TFakeModule() override { --LiveModules; }

    TMemoryTableProvider& Table() { return table_; }
    void CancelRequest() override { cancel_ = true; }

private:
    std::atomic<bool> cancel_ = false;
    TMemoryTableProvider table_;
    multitier::TCustomProvider accountSets_;
    std::string dataBaseName_;
};

}  // namespace multitier_test
