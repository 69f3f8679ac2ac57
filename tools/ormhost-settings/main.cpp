// ormhost-settings: writes the database part of the server's settings file, passwords protected with
// this machine's key, as the server's settings window does. For set-up scripts and the installer;
// the passwords come from the environment, never from the command line, where others could read them.
//   ORMEL_DB_PASSWORD=... ORMEL_CLIENT_DB_PASSWORD=... ormhost-settings --ini Ormel_Server.ini
//       --server /run/pg --database demo --login ormhost [--client-login ormel_client]
#include "server/utils/ServerSettings.h"
#include "server/utils/SettingsProtection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace ormel::server;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Записывает параметры базы данных в файл настроек сервера приложений"));
    parser.addHelpOption();
    const QCommandLineOption iniOpt(QStringLiteral("ini"), QStringLiteral("Файл настроек сервера"), QStringLiteral("file"));
    const QCommandLineOption serverOpt(
        QStringLiteral("server"), QStringLiteral("Сервер базы данных (имя, адрес или папка сокета)"), QStringLiteral("name"));
    const QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Имя базы данных"), QStringLiteral("name"));
    const QCommandLineOption loginOpt(
        QStringLiteral("login"), QStringLiteral("Пользователь сервера приложений в базе"), QStringLiteral("name"));
    const QCommandLineOption clientOpt(
        QStringLiteral("client-login"), QStringLiteral("Пользователь прямых подключений клиентов"), QStringLiteral("name"));
    parser.addOptions({iniOpt, serverOpt, dbOpt, loginOpt, clientOpt});
    parser.process(app);
    if (!parser.isSet(iniOpt) || !parser.isSet(serverOpt) || !parser.isSet(dbOpt) || !parser.isSet(loginOpt)) {
        std::fputs("ormhost-settings: --ini, --server, --database and --login are required\n", stderr);
        return 2;
    }
    const QString ini = parser.value(iniOpt);
    TServerSettings s = ReadServerSettings(ini);
    s.DBType = 1; // PostgreSQL
    s.ServerName = parser.value(serverOpt);
    s.DataBaseName = parser.value(dbOpt);
    s.ServerLogin = parser.value(loginOpt);
    s.ServerPassword = qEnvironmentVariable("ORMEL_DB_PASSWORD");
    TSettingsParts parts = spDatabase;
    if (parser.isSet(clientOpt)) {
        s.ClientDB.UserName = parser.value(clientOpt);
        s.ClientDB.Password = qEnvironmentVariable("ORMEL_CLIENT_DB_PASSWORD");
        parts |= spClientDB;
    }
    if (s.ServerPassword.isEmpty()) {
        std::fputs("ormhost-settings: ORMEL_DB_PASSWORD is empty\n", stderr);
        return 2;
    }
    if (!WriteServerSettings(s, ini, TSettingsProtector(), parts)) {
        std::fprintf(stderr, "ormhost-settings: cannot write %s\n", qPrintable(ini));
        return 1;
    }
    return 0;
}
