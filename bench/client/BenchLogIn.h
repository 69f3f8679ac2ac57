#pragma once
// The benchmark's client logged in as the administrator (or the user ORMEL_BENCH_USER names) through the
// log-in window, over the running server (BenchRunningServer.h), with its settings under AHome.
#include "BenchRunningServer.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"

#include <QLineEdit>
#include <QRadioButton>

namespace ormel::bench {

// False when the log-in was refused; AConnectionText (when given) gets the window's direct connection text.
inline bool LogInAsAdmin(client::TDM& ADM, const QString& AHome, QString* AConnectionText = nullptr)
{
    RunningServer& server = TheServer();
    qputenv("PGHOST", server.Demo.Host.toUtf8());
    qputenv("PGPORT", server.Demo.Port.toUtf8());
    client::InitDirs(AHome);
    ADM.UserInterface().Warning = [](const QString&, const QString&) {};
    client::TLoginForm login(ADM);
    login.SetConnection(&ADM.SConnection, &ADM.DConnection, &ADM.WConnection);
    login.SConnRBtn->setChecked(true);
    login.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port));
    login.UserNameComboBox->setEditText(server.UserName);
    login.PasswordEdit->setText(kPassword);
    login.ConnectBtnClick();
    if (login.result() != QDialog::Accepted)
        return false;
    if (AConnectionText)
        *AConnectionText = login.ConnectionString();
    return true;
}

} // namespace ormel::bench
