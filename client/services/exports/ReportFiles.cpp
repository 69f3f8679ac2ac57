#include "client/services/exports/ReportFiles.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "shared/CrcUnit.h"
#include "shared/FileUtils.h"
#include "shared/MConnect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace ormel::client::services {

// The per-user folder is taken only when it already exists; it is not created at this point.
// Otherwise the folder goes under the program's directory, where mkpath makes missing parents too
// and also succeeds when the folder is already there.
QString GetWorkDir(const QString& ASubFolder)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QString dir = GetUserDataFolder(program, ASubFolder);
    if (!dir.isEmpty() && QDir(dir).exists())
        return dir;
    dir = QCoreApplication::applicationDirPath() + QLatin1Char('/') + ASubFolder;
    if (!QDir().mkpath(dir))
        return {};
    return dir + QLatin1Char('/');
}

// The reference leads into the context's own state, so a folder or sender stored through it takes
// effect from the next GetReportFile call.
TReportFilesRun& ReportFilesRun()
{
    return Services().State<TReportFilesRun>();
}

// A set folder gets a closing slash when it lacks one: C:/Forms becomes C:/Forms/, and a file name
// can be appended directly. It is not created here; GetReportFile raises when it does not exist.
QString GetReportsDir()
{
    const QString set = ReportFilesRun().ReportsDir;
    if (set.isEmpty())
        return GetWorkDir(QStringLiteral("Reports"));
    return set.endsWith(QLatin1Char('/')) ? set : set + QLatin1Char('/');
}

void GetReportFile(int AReportID, const QString& AExt, QString& AFileName)
{
    // Holds the number of the stage being run, which the outer handler puts into the message: a
    // failed disk write reports K7, a failed final copy K9. An assignment has to move together
    // with the stage it marks, or the code points to the wrong place.
    QString step = QStringLiteral("0");
    try {
        const QString dir = GetReportsDir();
        if (dir.isEmpty() || !QDir(dir).exists())
            throw EOrmelError(QStringLiteral("Не определен временный каталог!"));
        step = QStringLiteral("4");
        // One file per report and extension: report 15 with ".frx" is kept as 15.frx, and the CRC
        // of that file is what the next call sends.
        const QString local = dir + QString::number(AReportID) + AExt;
        const bool have = QFileInfo::exists(local);
        // Stays empty when there is no local file; have then goes out as false (0 for the server),
        // so the sender has nothing to compare with.
        QString crc;
        if (have) {
            step = QStringLiteral("5");
            crc = QString::number(FileCrc32(local));
        }
        step = QStringLiteral("6");
        Variant file;
        QString error;
        TClientServices& svc = Services();
        int32_t result = 0;
        if (const auto& send = ReportFilesRun().SendReportFile) {
            result = send(AReportID, AExt, crc, have, file, error);
        } else {
            Variant err;
            result = svc.AppServer()
                         .Call(QStringLiteral("SendReportFileToClient"), int32_t(AReportID), AExt, crc, int32_t(have ? 1 : 0),
                             file, err)
                         .AsInteger();
            error = err.IsEmptyOrNull() ? QString() : err.AsString();
        }
        // A negative result is a failure with its text in error, 1 means that file holds new
        // content to store, and other values leave the local file as it is.
        if (result < 0)
            throw EOrmelError(error);
        if (result == 1) {
            step = QStringLiteral("7");
            try {
                VariantToFile(file, local);
            } catch (const std::exception& e) {
                throw EOrmelError(QStringLiteral("Ошибка при записи на диск полученного с сервера файла печатной формы!\r\n")
                    + QString::fromUtf8(e.what()));
            }
        }
        // Reached without a file when the answer brought no new content and no local copy was
        // there before.
        if (!QFileInfo::exists(local))
            throw EOrmelError(QStringLiteral("Файл отчета \"%1\" не найден!").arg(local));
        step = QStringLiteral("8");
        const QString copy = GetTempExportFileName(AExt);
        step = QStringLiteral("9");
        // QFile::copy does not overwrite, so the temporary name must still be free on disk. The
        // caller can change or delete its copy without altering the file whose CRC is compared
        // next time.
        if (copy.isEmpty() || !QFile::copy(local, copy))
            throw EOrmelError(QStringLiteral("Не удалось скопировать файл отчета во временный файл экспорта!"));
        // Assigned last, so a failure at an earlier stage leaves the caller's AFileName as it was.
        AFileName = copy;
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort keeps its type and gets no K code.
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка получения файла печатной формы!\r\nКод ошибки: K") + step
            + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
}

// Tag on the dataset marks it as prepared: with Tag 0, or with the dataset closed, a fill is
// forced whatever AForce says. Later calls refill only when AForce is true.
void FillLinkedReportsCDS(db::TDataSet* AReports, bool AForce)
{
    db::TDataSet& linked = Services().DataSets().DataSet(QStringLiteral("LinkedReportsCDS"));
    bool force = AForce;
    if (linked.Tag == 0 || !linked.Active()) {
        if (!linked.Active())
            linked.Open();
        linked.Tag = 1;
        force = true;
    }
    if (!force || !AReports)
        return;
    THourGlass wait;
    TDataSetWalk walk(AReports);
    linked.DisableControls();
    try {
        // Emptying the list first makes a repeated fill replace the rows instead of doubling them.
        while (!linked.IsEmpty()) {
            linked.First();
            linked.Delete();
        }
        const db::TField& id = AReports->FieldByName(QStringLiteral("ID"));
        const db::TField& name = AReports->FieldByName(QStringLiteral("Name"));
        for (AReports->First(); !AReports->Eof(); AReports->Next())
            linked.AppendRecord({id.Value(), name.Value()});
    } catch (...) {
        // DisableControls has to be paired on this path too, or controls bound to the list would
        // stay frozen after an error.
        linked.EnableControls();
        throw;
    }
    linked.EnableControls();
}

void ShowObjListByWhere(const QString& AWhere, const QString& ACaption, bool AWithAddress)
{
    OpenServiceWindow(
        QStringLiteral("TAllReestrSpisFrm"), {{"Caption", ACaption}, {"WhereSQL", AWhere}, {"WithAddress", AWithAddress}});
}

// The condition runs on a clone of LandCDS. One matching row opens the card; none or several open
// the list, so an empty result still shows a window.
void ShowLandListByWhere(const QString& AWhere, const QString& AFilterStr)
{
    auto land = std::make_unique<TOrmelClientDataSet>();
    if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(QStringLiteral("LandCDS")), land.get(), true, false))
        return;
    int single = 0;
    try {
        if (db::TParam* p = land->Params().FindParam(QStringLiteral("Parent")))
            p->SetValue(Variant(int32_t(1)));
        OpenWithCondition(*land, GetSysQuery(3).EtalonSQL, AWhere);
        if (land->RecordCount() == 1)
            single = land->FieldByName(QStringLiteral("ID")).AsInteger();
        else
            OpenServiceWindowEntry(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWhere"),
                {{"RM", GetReestrItemByWorkName(QStringLiteral("sLand"))->ID}, {"ForChoose", true}, {"NewFilterStr", AFilterStr},
                    {"WhereSQL", AWhere}, {"SubForm", true}, {"MainCDS", land.get()}});
    } catch (...) {
        FreeCDS(land);
        throw;
    }
    // The list window only borrowed the dataset through MainCDS, so it is freed once that call has
    // returned. The card needs just the ID and opens after the copy is gone.
    FreeCDS(land);
    if (single != 0)
        ShowObjectCard(single, 0, 1);
}

int CreateLArendaFromArCard(ICard& AArCard)
{
    const int source = GetDataSetReestrID(AArCard.CDS(), 182);
    // Registers 131, 132, 162 and 188 lead to a contract in register 169, any other source to 189:
    // 162 gives 169, 182 gives 189.
    const int target = source == 131 || source == 132 || source == 162 || source == 188 ? 169 : 189;
    auto contracts = std::make_unique<TOrmelClientDataSet>();
    if (!CloneClientDataSet(3, &Services().DataSets().ClientDataSet(QStringLiteral("LArendaCDS")), contracts.get(), true, false))
        return 0;
    int id = 0;
    try {
        if (db::TParam* p = contracts->Params().FindParam(QStringLiteral("Parent")))
            p->SetValue(Variant(int32_t(1)));
        QString text;
        // The condition 1=0 matches no row, so contracts starts empty and a row found in it
        // afterwards comes from the block card.
        if (ApplyRegisterFilter(target, contracts.get(), QStringLiteral("1=0"), text)) {
            TReestrMenuItem item;
            GetReestrItemByReestrID(target, QString(), item);
            const QString cls = QStringLiteral("TLArendaCardFrm"), entry = QStringLiteral("FirstInit");
            // The window lives inside this branch and is destroyed before contracts is freed,
            // which matters because it is given the raw pointer as OutCDS.
            std::unique_ptr<IServiceWindow> block = CreateServiceWindow(cls, entry);
            // the registered window wraps the form, which takes the data
            auto* copier = dynamic_cast<ILArendaBlockCard*>(block.get());
            if (!copier)
                copier = dynamic_cast<ILArendaBlockCard*>(block->Widget());
            if (!copier)
                throw EOrmelError(QStringLiteral("Окно \"TLArendaCardFrm\" не принимает данные договора"));
            // Data is copied only into a window whose initialisation succeeded, and before
            // ShowModal, so that the user starts from the filled card.
            if (InitServiceWindow(
                    *block, cls, entry, {{"OutCDS", contracts.get()}, {"RM", item.ID}, {"FormMode", 3}, {"CanEditCard", true}})) {
                copier->CopyFromArCard(AArCard);
                block->ShowModal();
            }
        }
        // The answer stays 0 when the filter was not applied or the card left no row.
        if (contracts->Active() && !contracts->IsEmpty())
            id = contracts->FieldByName(QStringLiteral("ID")).AsInteger();
    } catch (...) {
        FreeCDS(contracts);
        throw;
    }
    FreeCDS(contracts);
    return id;
}

namespace {

// The family or contacts of a subject over working copies; the family saved after OK in a mode that
// edits.
void ShowSubjectDetail(
    int AUrFizID, int AEditMode, const char* ADetail, const char* AWindow, bool ASaveFamily, int AOldDocID = -1)
{
    // ADetail names the dataset to clone and AWindow the window class. A negative AOldDocID leaves
    // the OldDocID parameter out of the call; 0 or more passes it.
    auto subject = std::make_unique<TOrmelClientDataSet>();
    auto detail = std::make_unique<TOrmelClientDataSet>();
    // Needed on the early return as well: the second clone can fail after the first has succeeded.
    auto freeBoth = [&] {
        FreeCDS(subject);
        FreeCDS(detail);
    };
    try {
        if (!CloneClientDataSet(
                AEditMode, &Services().DataSets().ClientDataSet(QStringLiteral("UrFizCDS")), subject.get(), true, false)
            || !CloneClientDataSet(
                AEditMode, &Services().DataSets().ClientDataSet(QString::fromLatin1(ADetail)), detail.get(), true, false)) {
            freeBoth();
            return;
        }
        OpenWithCondition(*subject, GetSysQuery(85).EtalonSQL, QStringLiteral("M.ID=%1").arg(AUrFizID));
        if (!subject->IsEmpty()) {
            int result = 0;
            const int reestr = subject->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger();
            const bool shown = AOldDocID >= 0
                ? OpenServiceWindow(QString::fromLatin1(AWindow),
                    {{"Mode", AEditMode}, {"Reestr", reestr}, {"OldDocID", AOldDocID}, {"Subject", subject.get()},
                        {"Detail", detail.get()}},
                    &result)
                : OpenServiceWindow(QString::fromLatin1(AWindow),
                    {{"Mode", AEditMode}, {"Reestr", reestr}, {"Subject", subject.get()}, {"Detail", detail.get()}}, &result);
            // Saving takes a caller that asked for it, a shown window, result 1 and a mode other
            // than 1 and 7. Mode 2 with result 1 saves the family; mode 7 with the same result
            // does not.
            if (ASaveFamily && shown && result == 1 && AEditMode != 1 && AEditMode != 7)
                ApplyCDS(detail.get(), AUrFizID);
        }
    } catch (...) {
        freeBoth();
        throw;
    }
    freeBoth();
}

} // namespace

void ShowUrFizFamily(int AUrFizID, int AEditMode)
{
    ShowSubjectDetail(AUrFizID, AEditMode, "FamilyCDS_", "T_FamilyFrm", true);
}

// Passes false for saving, so ApplyCDS is not called here whatever the window answers.
void ShowUrFizTel(int AUrFizID, int AEditMode)
{
    ShowSubjectDetail(AUrFizID, AEditMode, "TelCDS_", "T_TelFrm", false);
}

// A negative AOldDocID is raised to 0, so T_BankFrm receives the OldDocID parameter on every call,
// unlike the family and contacts windows.
void ShowUrFizBank(int AUrFizID, int AEditMode, int AOldDocID)
{
    ShowSubjectDetail(AUrFizID, AEditMode, "BankCDS_", "T_BankFrm", true, std::max(AOldDocID, 0));
}

// The window works on the card's own dataset, not on a clone; without a card nothing opens.
void ShowChangeReestrMaster(ICard* ACard)
{
    if (!ACard)
        return;
    OpenServiceWindow(
        QStringLiteral("TChangeReestrMasterFrm"), {{"Reestr", ACard->Reestr()}, {"Mode", ACard->Mode()}, {"CDS", ACard->CDS()}});
}

void ShowSpDocsTemplateFrm()
{
    OpenServiceWindow(QStringLiteral("TSpDocsTemplateFrm"));
}

void ShowSpReestrMenuFrm()
{
    OpenServiceWindow(QStringLiteral("TSpReestrMenuFrm"));
}

bool ShowAdmSpTypeFrm(bool AForChoose, db::TDataSet* AChosen, const QString& AReestrFieldName)
{
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TAdmSpTypeFrm"),
               {{"ForChoose", AForChoose}, {"ReestrFieldName", AReestrFieldName},
                   {"SpTypes", &RefBookDataSet(QStringLiteral("AdmSpTypeCDS"))}, {"Chosen", AChosen}},
               &result)
        && result == 6;
}

// A non-empty ASQL wins and AQueryID is then ignored. With an empty one the window is entered by
// the query's ID, and AIDFieldName and ACaption are not passed on.
void ShowQueryResult(int AQueryID, const QString& ASQL, const QString& AIDFieldName, const QString& ACaption)
{
    // Read again on each call, with "N" when the constant is absent. Surrounding blanks are
    // ignored but case counts: " Y " selects the direct connection, "y" does not.
    const bool direct = ReadConstValue(QStringLiteral("DirectQuery"), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
    if (!ASQL.isEmpty())
        OpenServiceWindow(QStringLiteral("TQueryResultFrm"),
            {{"SQL", ASQL}, {"IDFieldName", AIDFieldName}, {"DirectQuery", direct}, {"Caption", ACaption}});
    else
        OpenServiceWindowEntry(
            QStringLiteral("TQueryResultFrm"), QStringLiteral("ByQueryID"), {{"QueryID", AQueryID}, {"DirectQuery", direct}});
}

void ShowQueryResultByID(int AQueryID)
{
    ShowQueryResult(AQueryID, QString(), QString(), QString());
}

void ShowQueryResultBySQL(const QString& ASQL, const QString& AIDFieldName, const QString& ACaption)
{
    ShowQueryResult(-1, ASQL, AIDFieldName, ACaption);
}

void ShowAuditProtocol(int ACardID)
{
    QString sql = QStringLiteral(
        "select\r\n  m.LastAccess as [Дата],\r\n  u.Name       as [Пользователь],\r\n  o.Name       as [Операция],\r\n  [Table]  "
        "    as "
        "[Таблица],\r\n  [Field]      as [Поле],\r\n  OldVal       as [Предыдущее значение],\r\n  NewVal       as [Новое "
        "значение],\r\n  Rec_ID       as [Код записи]\r\nfrom\r\n  AuditView m left join AdmUsers u on u.ID = "
        "m.User_ID\r\n              left join SpUserOperType o on o.ID = m.Oper_ID\r\nwhere\r\n  m.Key_ID = ");
    // The card's ID is an integer, so it goes into the text as plain digits. The newest changes
    // come first, and rows of one moment are grouped by table and record.
    sql += QString::number(ACardID) + QStringLiteral("\r\norder by\r\n  m.LastAccess desc,\r\n  m.[Table],\r\n  m.Rec_ID");
    // The text is written with square-bracket identifiers; PostgreSQL quotes them with double
    // quotes, so [Table] becomes "Table". Every bracket in the text is replaced, so a bracket
    // added inside a literal would change too.
    if (Services().PostgreSQL) {
        sql.replace(QLatin1Char('['), QLatin1Char('"'));
        sql.replace(QLatin1Char(']'), QLatin1Char('"'));
    }
    ShowQueryResultBySQL(sql, QString(), QStringLiteral("Протокол аудита изменений (код карточки: %1)").arg(ACardID));
}

} // namespace ormel::client::services
