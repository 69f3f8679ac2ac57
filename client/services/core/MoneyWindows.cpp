/*
 * Gathers in one replaceable object what the money windows need from outside: starting programs,
 * opening and saving files, reference data and register rules. MakeDefaults supplies the desktop
 * calls, while the helper functions test the other members before use and have a built-in way when
 * they are unset. The Row functions read fields of the current row and treat a missing dataset, a
 * missing field and Null alike.
 */
#include "client/services/core/MoneyWindows.h"

#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/FileDialogs.h"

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
        return ui::ChooseSaveFile(nullptr, ATitle, APreset, AFilter);
    };
    w.HasDefaultApplication = [](const QString& AExt) {
        // "[Export] App_<ext>" (Y/N) of Ormel.ini when set, else the desktop's default application for
        // the type (xdg-mime); without xdg-mime the type being known at all
        const QString set = QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
                                .value(QStringLiteral("Export/App_") + AExt)
                                .toString()
                                .trimmed()
                                .toUpper();
        // A set value decides by itself: "y" is upper-cased and means yes, while "N" or "YES"
        // means no.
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
            // The process is ended and waited for before p is destroyed; with the waits for start
            // and finish the caller can be held for about 2 + 3 + 1 = 6 seconds.
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
        // Exit code 0 with blank output still means that no application is set.
        return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
    };
    return w;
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
    // A set finder has the last word: if it gives null, the reference books are not tried and the
    // error below is thrown. With neither a finder nor services the result is null as well.
    db::TDataSet* ds = find ? find(AName) : HasServices() ? &Services().RefBook(AName) : nullptr;
    if (!ds)
        throw EOrmelError(QStringLiteral("Набор данных %1 не найден").arg(AName));
    if (!ds->Active())
        ds->Open();
    return ds;
}

QString StateNameOf(int AState)
{
    if (MoneyWindows().StateName)
        return MoneyWindows().StateName(AState);
    const Variant name = MoneyRefDataSet(QStringLiteral("SpStateCDS"))
                             ->Lookup(QStringLiteral("ID"), Variant(int32_t(AState)), QStringLiteral("Name"));
    // State 7 with no row in the book, or with an empty name, shows as "7".
    return name.IsEmptyOrNull() ? QString::number(AState) : name.AsString();
}

bool ReestrEnabledOf(int AReestr)
{
    return MoneyWindows().ReestrEnabled ? MoneyWindows().ReestrEnabled(AReestr) : IsReestrEnabled(AReestr);
}

void FilterUNPTypesOf(db::TDataSet* AUNPTypes, int AReestr, const QString& ACondition)
{
    // A set member replaces the plain filter below; the two are not combined.
    if (MoneyWindows().FilterUNPTypes) {
        MoneyWindows().FilterUNPTypes(AUNPTypes, AReestr, ACondition);
        return;
    }
    AUNPTypes->SetFilterOptions(db::foCaseInsensitive);
    AUNPTypes->SetFilter(ACondition);
    AUNPTypes->SetFiltered(true);
}

db::TField* RowField(db::TDataSet* ADataSet, const char* AName)
{
    return ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
}

int RowInt(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = RowField(ADataSet, AName);
    // A result of 0 may be a real zero, Null or a missing field; RowIsNull tells a real zero from
    // the other two.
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
