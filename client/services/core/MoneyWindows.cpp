#include "client/services/core/MoneyWindows.h"

#include "client/services/checks/ObjectChecks.h"

#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QUrl>

namespace ormel::client::services {

namespace {

TMoneyWindows MakeDefaults()
{
    TMoneyWindows w;
    w.StartProgram = [](const QString& AProgram, const QStringList& AArgs, const QString& AWorkDir) {
        return QProcess::startDetached(AProgram, AArgs, AWorkDir);
    };
    w.OpenDocument = [](const QString& AFileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName)); };
    w.SaveFileName = [](const QString& ATitle, const QString& AFilter, const QString&, const QString& APreset) {
        return QFileDialog::getSaveFileName(nullptr, ATitle, APreset, AFilter);
    };
    w.HasDefaultApplication = [](const QString& AExt) {
        // "[Export] App_<ext>" (Y/N) of Ormel.ini when set, else the desktop's default application for
        // the type (xdg-mime); without xdg-mime the type being known at all
        const QString set = QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
                                .value(QStringLiteral("Export/App_") + AExt)
                                .toString()
                                .trimmed()
                                .toUpper();
        if (!set.isEmpty())
            return set == QStringLiteral("Y");
        const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + AExt, QMimeDatabase::MatchExtension);
        if (!t.isValid() || t.isDefault())
            return false;
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), t.name()});
        if (!p.waitForStarted(2000))
            return true;
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
        return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
    };
    return w;
}

bool AskRight(int AReestr, int AMainOper, int AOper, bool AShowMessage)
{
    TRightQuestion q;
    q.SpReestr_ID = AReestr;
    q.AdmSpMainOper_ID = AMainOper;
    q.AdmSpOper_ID = AOper;
    TRightAsk ask;
    ask.ShowMessage = AShowMessage;
    return AdmUserCan(q, ask);
}

} // namespace

TMoneyWindows& MoneyWindows()
{
    static TMoneyWindows windows = MakeDefaults();
    return windows;
}

db::TDataSet* MoneyRefDataSet(const QString& AName)
{
    // unset: the reference books of the run, on their providers
    const auto& find = MoneyWindows().RefDataSet;
    db::TDataSet* ds = find ? find(AName) : HasServices() ? &Services().RefBook(AName) : nullptr;
    if (!ds)
        throw EOrmelError(QStringLiteral("Набор данных %1 не найден").arg(AName));
    if (!ds->Active())
        ds->Open();
    return ds;
}

int ReestrTableKindOf(int AReestr)
{
    if (MoneyWindows().ReestrTableKind)
        return MoneyWindows().ReestrTableKind(AReestr);
    try {
        return GetReestrTableNameID(AReestr);
    } catch (const EOrmelError&) {
        return 0; // a register without a table: journals, runs, reports
    }
}

bool IsReestrInItemOf(int AReestr, const QString& AItemWorkName)
{
    if (MoneyWindows().IsReestrInItem)
        return MoneyWindows().IsReestrInItem(AReestr, AItemWorkName);
    // a department whose tree lacks the item has no register in it
    try {
        return IsReestrInItem(AReestr, AItemWorkName);
    } catch (const EOrmelError&) {
        return false;
    }
}

bool CheckBuhBlockOf(int AReestr)
{
    return MoneyWindows().CheckBuhBlock ? MoneyWindows().CheckBuhBlock(AReestr) : CheckBuhBlock(AReestr);
}

QString StateNameOf(int AState)
{
    if (MoneyWindows().StateName)
        return MoneyWindows().StateName(AState);
    const Variant name = MoneyRefDataSet(QStringLiteral("SpStateCDS"))
                             ->Lookup(QStringLiteral("ID"), Variant(int32_t(AState)), QStringLiteral("Name"));
    return name.IsEmptyOrNull() ? QString::number(AState) : name.AsString();
}

bool ReestrEnabledOf(int AReestr)
{
    return MoneyWindows().ReestrEnabled ? MoneyWindows().ReestrEnabled(AReestr) : IsReestrEnabled(AReestr);
}

void FilterUNPTypesOf(db::TDataSet* AUNPTypes, int AReestr, const QString& ACondition)
{
    if (MoneyWindows().FilterUNPTypes) {
        MoneyWindows().FilterUNPTypes(AUNPTypes, AReestr, ACondition);
        return;
    }
    AUNPTypes->SetFilterOptions(db::foCaseInsensitive);
    AUNPTypes->SetFilter(ACondition);
    AUNPTypes->SetFiltered(true);
}

bool CheckUNPReestrRight(int AReestr, int AOper, bool AShowMessage)
{
    if (MoneyWindows().CheckUNPReestrRight)
        return MoneyWindows().CheckUNPReestrRight(AReestr, -1, AOper, AShowMessage);
    return AskRight(AReestr, -1, AOper, AShowMessage);
}

bool CheckKrReestrRight(int AKrReestr, int AMainOper, bool AShowMessage)
{
    if (MoneyWindows().CheckKrReestrRight)
        return MoneyWindows().CheckKrReestrRight(AKrReestr, AMainOper, AShowMessage);
    return AskRight(AKrReestr, AMainOper, -1, AShowMessage);
}

bool CheckReestrOperRight(db::TDataSet* ADataSet, int AReestr, int AOper)
{
    if (MoneyWindows().CheckReestrOperRight)
        return MoneyWindows().CheckReestrOperRight(ADataSet, AReestr, AOper);
    return AskRight(AReestr, -1, AOper, false);
}

bool CheckReportRight(int AReestr, int AOper)
{
    if (MoneyWindows().CheckReportRight)
        return MoneyWindows().CheckReportRight(AReestr, AOper);
    return AskRight(AReestr, -1, AOper, false);
}

bool CheckTableRight(const QString& ATable, int AMainOper, int AOper)
{
    if (MoneyWindows().CheckTableRight)
        return MoneyWindows().CheckTableRight(ATable, AMainOper, AOper);
    TRightQuestion q;
    q.TableName = ATable;
    q.AdmSpMainOper_ID = AMainOper;
    q.AdmSpOper_ID = AOper;
    return AdmUserCan(q, TRightAsk());
}

db::TField* RowField(db::TDataSet* ADataSet, const char* AName)
{
    return ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
}

int RowInt(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = RowField(ADataSet, AName);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

Currency RowMoney(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = RowField(ADataSet, AName);
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

bool RowIsNull(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = RowField(ADataSet, AName);
    return !f || f->IsNull();
}

} // namespace ormel::client::services
