// Sets up a data folder the way an agent leaves it who ticked "remember" and turned on automatic
// login: the next start of the workstation from that folder logs the agent in without a key press.
// The password is read from standard input so that it shows in no process list; it is sealed with
// the key under $XDG_CONFIG_HOME, so the workstation must start with the same XDG_CONFIG_HOME.
//
//   echo PASSWORD | bench_remember_account DATA_FOLDER USERNAME

#include "api/QApi.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: echo PASSWORD | %s DATA_FOLDER USERNAME\n", argv[0]);
        return 2;
    }
    const QString username = arguments[2];
    QTextStream input(stdin);
    const QString password = input.readLine();
    if (username.isEmpty() || password.isEmpty()) {
        std::fprintf(stderr, "remember_account: a user name and a password on standard input are needed\n");
        return 2;
    }

    tarvo::api::QApi api{tarvo::api::DeploymentSettings(), tarvo::api::DataFolder(arguments[1])};
    api.setUsername(username);
    if (!api.saveRememberedAccount(username, password) ||
        !api.saveSystemConf(QStringLiteral("{\"autoLogin\":\"1\"}"))) {
        std::fprintf(stderr, "remember_account: the data folder could not be written\n");
        return 1;
    }
    return 0;
}
