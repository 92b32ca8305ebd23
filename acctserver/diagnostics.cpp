/*
 * Turns the things that keep the server from working into a Chinese sentence for the operator. The
 * functions that build a sentence only return it and write nothing; ReportProblem is the one that
 * puts text on standard error and in the error file. DatabaseConnectionFailure finds its answer by
 * making a trial connection, so an empty result means it succeeded, while ListenFailure works
 * purely from the error text it is given.
 */
#include "acctserver/diagnostics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "acctserver/serversettings.h"
#include "platform/base/paths.h"
#include "platform/bde/database.h"
#include "platform/bde/errors.h"
#include "platform/bde/localfolder.h"
#include "platform/bde/session.h"
#include "platform/win/errorfile.h"

namespace acctserver {

namespace {

namespace fs = std::filesystem;

constexpr int LoginFailedNumber = 18456;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// std::endl flushes the message to standard error before the error file is touched, so it is out
// even if the append fails.
void ReportProblem(const std::string& text) {
    std::cerr << "acctserver: " << text << std::endl;
    win::AppendErrorFile(text, "acctserver");
}

std::string DatabaseConnectionFailure(const std::string& serverName, const std::string& userName,
                                      const std::string& password) {
    // The checks go from name to folder to login, and each returns its own sentence; the trial
    // login runs only for a local name whose data folder is Ready.
    if (!bde::TSession::IsLocalServerName(serverName))
        return "数据库服务器“" + serverName +
               "”不存在或不能访问（只能连接本机的数据库服务器“.”）。";
    const fs::path folder = bde::TSession::LocalDataFolder();
    const bde::TLocalFolderState state = bde::LocalFolderState(folder);
    if (state != bde::TLocalFolderState::Ready) return bde::LocalFolderProblem(state, folder);

    // Declared before the database so that it is destroyed after it; the session's name has to be
    // settled before the database is tied to it by that name.
    bde::TSession session;
    session.SetAutoSessionName(true);
    bde::TDatabase database;
    database.SetSessionName(session.SessionName());
    database.SetDatabaseName("ConnectionCheck");
    database.SetLoginPrompt(false);
    database.Params().SetValue("SERVER NAME", serverName);
    // master exists on every SQL Server, so the result does not depend on an application database
    // being there.
    database.Params().SetValue("DATABASE NAME", "master");
    database.Params().SetValue("USER NAME", userName);
    database.Params().SetValue("PASSWORD", password);
    try {
        database.Open();
        database.Close();
        return {};
    } catch (const bde::EDBEngineError& e) {
        // The refusal may stand in any entry, so the whole list is searched before the general
        // sentence with e.what() is used.
        for (const bde::TDBError& entry : e.ErrorList())
            if (entry.NativeError == LoginFailedNumber)
                return "数据库用户“" + userName + "”登录失败：用户名或口令不对。";
        return std::string("不能连接到数据库服务器：") + e.what();
    } catch (const base::Exception& e) {
        return std::string("不能连接到数据库服务器：") + e.what();
    }
}

std::string ListenFailure(const std::string& address, std::uint16_t port,
                          const std::string& error) {
    std::string cause;
    // The system causes are recognised by their strerror text, so the match holds only if the
    // socket layer put that same text in its error. The first match wins, and an unknown error
    // goes into the sentence unchanged.
    if (Contains(error, std::strerror(EADDRINUSE)))
        cause = "该端口已被另一个程序占用（也许中间层服务程序已经在运行）";
    else if (Contains(error, std::strerror(EACCES)))
        cause = "没有使用该端口的权限";
    else if (Contains(error, std::strerror(EADDRNOTAVAIL)))
        cause = "本机没有这个地址";
    else if (Contains(error, "Not an IPv4 address"))
        cause = "监听地址不是数字形式的 IPv4 地址";
    else if (Contains(error, "A link without encryption"))
        cause =
            "数据安全为“无密钥”时连接不加密，只能在本机地址（127.x.x.x）上等候；"
            "请选择一种加密的数据安全方式，或把监听地址改为 127.0.0.1";
    else if (Contains(error, "The link's fixed key is empty"))
        cause = "数据安全为“固定密钥”，但没有设置密钥";
    else
        cause = error;
    return "中间层服务程序不能在 " + address + " 的端口 " + std::to_string(port) +
           " 上等候客户端连接：" + cause + "。";
}

// The file path, key and value names are taken from the shared functions and constants, so the
// sentence follows them when they change.
std::string MissingSettingsText() {
    return std::string("请首先对中间层服务程序进行配置。") + "需要的设置：注册表文件“" +
           base::paths::RegistryFile() + "”中 HKEY_CURRENT_USER\\" + ServerSettingsKey + " 的 " +
           SettingServerName + "（数据库服务器名，本机为“.”）、" + SettingUserName +
           "（数据库用户名）和 " + SettingPassword +
           "（用户密码）；可在有显示器时用设置对话框填写。";
}

}  // namespace acctserver
