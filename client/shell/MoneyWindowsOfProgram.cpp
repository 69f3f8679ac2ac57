#include "client/shell/MoneyWindowsOfProgram.h"

#include "client/integrations/MapForm.h"
#include "client/integrations/ZerevLeaseExport.h"
#include "client/integrations/ZerevSync.h"
#include "client/payments/PlatChooseForm.h"
#include "client/payments/RePlatForms.h"
#include "client/payments/ppCorrectForm.h"
#include "client/payments/ppGetSumForm.h"
#include "client/reports/QueryOption.h"
#include "client/reports/ReportsForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"

namespace ormel::client {

namespace {

// The window of the class, made, initialised and shown; its members read after it closed. Raises
// naming a class nobody registered.
struct TShown {
    bool Inited = false;
    int Modal = 0;
    std::unique_ptr<services::IServiceWindow> Window;
};
TShown Show(const QString& AClassName, const services::TWindowArgs& AArgs)
{
    TShown r;
    r.Window = services::CreateServiceWindow(AClassName);
    r.Inited = services::InitServiceWindow(*r.Window, AClassName, QString(), AArgs);
    if (r.Inited)
        r.Modal = r.Window->ShowModal();
    return r;
}

bool Flag(services::IServiceWindow& AWindow, const char* AName, bool ADefault)
{
    const Variant v = AWindow.Value(QString::fromLatin1(AName));
    return v.IsEmptyOrNull() ? ADefault : v.AsBoolean();
}

} // namespace

void InstallMoneyWindows()
{
    services::TMoneyWindows& w = services::MoneyWindows();
    // what a part already set (its own window, a test's stand-in) stays
    if (!w.RunDialog)
        w.RunDialog = [](const services::TRunDialogRequest& R) {
            TShown s = Show(R.FormName,
                {{"Caption", R.Caption}, {"Reestr", R.Reestr}, {"SubjID", R.SubjID}, {"ObjID", R.ObjID}, {"OperID", R.OperID},
                    {"State", R.State}, {"ArReestr", R.ArReestr}, {"Flag", R.Flag}, {"ArName", R.ArName}, {"INN", R.INN},
                    {"SubjName", R.SubjName}, {"DataSet", R.DataSet}});
            services::TRunDialogResult r;
            r.Ok = s.Inited && s.Modal == 1;
            if (s.Inited) {
                const Variant oper = s.Window->Value(QStringLiteral("OperID"));
                r.OperID = oper.IsEmptyOrNull() ? 0 : oper.AsInteger();
                r.StartFlag = Flag(*s.Window, "StartFlag", r.Ok);
            }
            return r;
        };
    if (!w.JournalWindow)
        w.JournalWindow = [](const services::TJournalRequest& R) {
            TShown s = Show(R.FormName,
                {{"Caption", R.Caption}, {"Reestr", R.Reestr}, {"InitID", R.InitID}, {"Operator", R.Operator},
                    {"WhereSQL", R.WhereSQL}, {"NewFilterStr", R.NewFilterStr}, {"ForChoose", R.ForChoose},
                    {"DataSet", R.DataSet}});
            return s.Inited && Flag(*s.Window, "Changed", s.Modal == 1);
        };
    if (!w.ReportsWindow)
        w.ReportsWindow = [](const services::TReportsWindowArgs& A) {
            TShown s = Show(QStringLiteral("TReportsFrm"),
                {{"CheckChanges", A.CheckChanges}, {"ZEREVFileForGroup", A.ZEREVFileForGroup},
                    {"ForSendToZEREV", A.ForSendToZEREV}, {"FromQry", A.FromQry}, {"ObjIDField", A.ObjIDField},
                    {"ObjID", A.ObjID}, {"Reestr", A.Reestr}, {"SelectedIDs", A.SelectedIDs}, {"Reports", A.Reports},
                    {"ObjCDS", A.ObjCDS}});
            return s.Inited && Flag(*s.Window, "StartFlag", false);
        };
    if (!w.MakeReport)
        w.MakeReport = &reports::MakeReportByID;
    // GISName "ZEREV": the register's web GIS is the program's GIS map page
    if (!w.ShowOnWebGIS)
        w.ShowOnWebGIS = &integrations::ShowNumberOnGISMap;
    // the report runs register their documents through the synchronisation library
    reports::TReportRunHooks& zerev = reports::ProgramZerevHooks();
    if (!zerev.ZerevAvailable)
        zerev.ZerevAvailable = [] { return integrations::SyncZerevAvailable(); };
    if (!zerev.BeginDetectDocsChange)
        zerev.BeginDetectDocsChange = [](int AObjectID) {
            return integrations::DoBeginDetectDocsChange(AObjectID, integrations::ZerevConnectionString());
        };
    if (!zerev.EndDetectDocsChange)
        zerev.EndDetectDocsChange = [] { return integrations::DoEndDetectDocsChange(); };
    if (!zerev.RegisterDocument)
        zerev.RegisterDocument
            = [](int ADocumentID, int AContract, int ASubject, int ALand, int AUserID, const QString& AFile, bool AAsPDF) {
                  integrations::DoRegisterDocumentInZEREV(
                      ADocumentID, AContract, ASubject, ALand, AUserID, AFile, integrations::ZerevConnectionString(), AAsPDF);
              };
    if (!zerev.HandOverToZEREV)
        zerev.HandOverToZEREV
            = [](int AObjID, db::TDataSet* ADataSet, const QString& AFile, bool AForGroup, int AFormat, bool AAsPDF) {
                  integrations::ExportLArendaToZEREV(AObjID, ADataSet, AFile, AForGroup, AFormat, AAsPDF);
              };
    if (reports::ReportSettingsFile().isEmpty() && !GlobalInfo().Dirs.UserCfgDir.isEmpty())
        reports::ReportSettingsFile() = GlobalInfo().Dirs.UserCfgDir + QStringLiteral("Reports.ini");
    if (reports::QueryLibraryIniFile().isEmpty())
        reports::QueryLibraryIniFile() = GlobalInfo().Files.OrmelIni;
    if (!w.ManageReportsWindow)
        w.ManageReportsWindow = [](db::TDataSet* AReports, int AInitID, bool AForChoose) {
            Show(QStringLiteral("TManageReportsFrm"), {{"InitID", AInitID}, {"ForChoose", AForChoose}, {"Reports", AReports}});
        };
    if (!w.ShowppJournal)
        w.ShowppJournal = [](int AReestr, const QString& ACaption, const QString& AWhere) {
            services::ShowppJournal(AReestr, 0, false, AWhere, ACaption, false);
        };
    if (!w.ShowList)
        w.ShowList = [](const QString& AReestrWorkName, const QString& ACaption, const QString& AWhere) {
            const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(AReestrWorkName);
            services::ShowAppartSpis(item, 0, false, AWhere, ACaption);
        };
    if (!w.ChooseRefBook)
        w.ChooseRefBook = [](db::TDataSet* ABook, const QString& ATable, const QString& ACaption, const QStringList& AColumns) {
            services::TSprColumn3 c;
            const QStringList p = AColumns.value(0).split(QLatin1Char(':'));
            c.Name = p.value(0);
            c.Type = p.value(1);
            c.Caption = p.value(2);
            c.CaptionFull = p.value(3);
            return services::ShowSprC3(ABook, ATable, ACaption, c, true, nullptr, nullptr);
        };
    payments::InstallDistributionDialog();
    payments::InstallCorrectionDialogs();
    payments::InstallRePlatDialogs();
    if (!w.ChooseSubject)
        w.ChooseSubject = [](const QString& AFilter, const std::vector<std::pair<QString, Variant>>& AParams,
                              const QString& ACaption, services::TChosenSubject& AChosen) {
            // the subjects list takes a WHERE text: a parameter goes in only as digits and wildcards
            QString where = AFilter;
            for (const auto& [name, value] : AParams) {
                const QString v = value.IsEmptyOrNull() ? QString() : value.AsString();
                for (QChar c : v)
                    if (!c.isDigit() && c != QLatin1Char('%'))
                        return false;
                where.replace(QLatin1Char(':') + name, QLatin1Char('\'') + v + QLatin1Char('\''));
            }
            if (!services::IsServiceWindowRegistered(QStringLiteral("TUrFizSpisFrm"))) {
                // without the subjects register's list the payer's subjects are chosen from a short list
                QVariantMap row;
                if (!payments::ChooseSubjectByWhere(where, ACaption, row))
                    return false;
                AChosen.ID = row.value(QStringLiteral("id")).toInt();
                AChosen.INN = row.value(QStringLiteral("inn")).toString();
                AChosen.Name = row.value(QStringLiteral("name")).toString();
                return AChosen.ID != 0;
            }
            const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
            services::SprChoice().Choose = false;
            if (!services::ShowUrFizSpis(item, 0, true, where, ACaption) || !services::SprChoice().Choose
                || services::SprChoice().ID == 0)
                return false;
            const services::tSprCommonRecord& r = services::SprChoice();
            AChosen.ID = r.ID;
            AChosen.INN = r.INN.IsEmptyOrNull() ? QString() : r.INN.AsString();
            AChosen.Name = !r.FullName.IsEmptyOrNull() ? r.FullName.AsString()
                : r.Name.IsEmptyOrNull()               ? QString()
                                                       : r.Name.AsString();
            return true;
        };
    if (!w.ShowUserCard)
        w.ShowUserCard = [](int AUserID, int AMode) {
            services::OpenServiceWindow(QStringLiteral("TAdmUserCardFrm"), {{"Mode", AMode}, {"UserID", AUserID}});
        };
    // the second GIS kind's map window, over the object's ID and cadastral number
    if (!w.MapInfoWindow)
        w.MapInfoWindow = [](const QStringList& AObjects, const QString& AAddress, double AS) {
            VariantArray pair;
            for (const QString& o : AObjects)
                pair.push_back(Variant(o));
            services::OpenServiceWindow(QStringLiteral("TMapInfoFrm"),
                {{"Objects", Variant(VariantArray {Variant(pair)})}, {"Address", AAddress}, {"Area", AS}});
        };
}

} // namespace ormel::client
