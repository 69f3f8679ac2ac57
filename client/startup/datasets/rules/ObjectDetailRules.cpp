// Detail rows of objects, land plots and subjects: the required fields and date order their
// sub-forms ask for before a row is posted.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

void CodeCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(FullValidationGate(env.Windows, L("Tek_CodeFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "SpCode_ID"))
            Refuse(w, dmkError, QStringLiteral("Обязательно должно быть указано наименование показателя!"), "CodeDBLEdit");
        if (EndBeforeBegin(ds, "BegDat", "EndDat"))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала периода действия не может быть позже даты окончания!"), "BegDatDBEdit");
    });
}

void KatZemCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_KatZemFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "SpKatZem_ID"))
            Refuse(w, dmkError, QStringLiteral("Категория не указана!"), "KatZemDBLEdit");
        if (EndBeforeBegin(ds, "BegDat", "EndDat"))
            Refuse(w, dmkError, QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"),
                "BegDatDBEdit");
    });
}

// The wording follows the form: emergency stages or classification elements.
void ClassificationCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_ClassificationFrm"), ds), [&](IOwningWindow* w) {
        const bool stages = w->Flag(L("IsEmergencySystem"));
        if (FieldNull(ds, "SpClassificationCategory_ID"))
            Refuse(w, dmkError,
                stages ? QStringLiteral("Категория стадии аварийности обязательно должна быть указана!")
                       : QStringLiteral("Категория классификации обязательно должна быть указана!"),
                "ClassificationCategoryDBLEdit");
        if (FieldNull(ds, "SpClassification_ID")) {
            bool notNeeded = false;
            if (db::TDataSet* book = env.RefBook ? env.RefBook(L("SpClassificationCategoryCDS")) : nullptr)
                notNeeded
                    = book->Lookup(L("ID"), ds.FieldByName(L("SpClassificationCategory_ID")).Value(), L("NotNeedClassification"))
                          .AsString()
                    == QLatin1String("Y");
            if (!notNeeded)
                Refuse(w, dmkError,
                    stages ? QStringLiteral("Стадия обязательно должна быть указана!")
                           : QStringLiteral("Элемент обязательно должен быть указан!"),
                    "ClassificationDBLEdit");
        }
        if (EndBeforeBegin(ds, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void MemorialCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_MemorialFrm"), ds), [&](IOwningWindow* w) {
        if (EndBeforeBegin(ds, "BegDat", "EndDat"))
            Refuse(w, dmkError, QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"),
                "BegDatDBEdit");
    });
}

void DatesCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_DatesFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "SpDateName_ID"))
            Refuse(w, dmkWarning, QStringLiteral("Наименование события обязательно должно быть указано!"), "DateNameDBLEdit");
        if (FieldNull(ds, "Dat"))
            Refuse(w, dmkError, QStringLiteral("Дата обязательно должна быть указана"), "DatDbEdit");
    });
}

// Only a new row needs its file.
void FilesCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    if (ds.State() != db::dsInsert)
        return;
    Gated(GateWindow(env.Windows, L("Tek_FilesFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "LocalPath"))
            Refuse(w, dmkError, QStringLiteral("Обязательно должен быть указан файл!"), nullptr);
    });
}

void PaspCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_PaspFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "SpPaspType_ID"))
            Refuse(w, dmkError, QStringLiteral("Тип удостоверения обязательно должен быть указан!"), "PaspTypeDBLEdit");
    });
}

void ObjLandCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_ObjLandFrm"), ds, false), [&](IOwningWindow* w) {
        if (FieldNull(ds, "Land_ID"))
            Refuse(w, dmkError, QStringLiteral("Объект обязательно должен быть указан!"), "ObjIDEdit");
        if (EndBeforeBegin(ds, "BegDat", "EndDat", true))
            Refuse(w, dmkError, QStringLiteral("Дата начала не может быть позже даты окончания!"), "BegDatEdit");
    });
}

// Change records only; on the share rows the same handler finds no such fields.
void ObjDoljaCDS_BeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    if (!ds.FindField(L("Dat")) || !ds.FindField(L("Content")))
        return;
    Gated(GateWindow(env.Windows, L("Tek_ChangesFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "Dat"))
            Refuse(w, dmkError, QStringLiteral("Дата изменений обязательно должна быть заполнена!"), "DatDBEdit");
        if (FieldNull(ds, "Content"))
            Refuse(w, dmkError, QStringLiteral("Содержание изменений обязательно должно быть заполнено!"), "ContentDBEdit");
    });
}

void _ObjTransferGNGCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, L("Tek_TransferGNGCardFrm"), ds, false), [&](IOwningWindow* w) {
        if (FieldNull(ds, "Obj_ID"))
            Refuse(w, dmkWarning, QStringLiteral("Объект обязательно должен быть указан!"), "ObjIDEdit");
    });
}

} // namespace

void RegisterObjectDetailRules(TRuleRegistry& r)
{
    r.Own("CodeCDS_", deBeforePost, "CodeCDS_BeforePost", &CodeCDS_BeforePost);
    r.Own("KatZemCDS_", deBeforePost, "KatZemCDS_BeforePost", &KatZemCDS_BeforePost);
    r.Own("ClassificationCDS_", deBeforePost, "ClassificationCDS_BeforePost", &ClassificationCDS_BeforePost);
    r.Own("MemorialCDS_", deBeforePost, "MemorialCDS_BeforePost", &MemorialCDS_BeforePost);
    r.Own("DatesCDS_", deBeforePost, "DatesCDS_BeforePost", &DatesCDS_BeforePost);
    r.Own("FilesCDS_", deBeforePost, "FilesCDS_BeforePost", &FilesCDS_BeforePost);
    r.Own("PaspCDS", deBeforePost, "PaspCDSBeforePost", &PaspCDSBeforePost);
    r.Own("ObjLandCDS", deBeforePost, "ObjLandCDSBeforePost", &ObjLandCDSBeforePost);
    r.Own("ObjDoljaCDS_", deBeforePost, "ObjDoljaCDS_BeforePost", &ObjDoljaCDS_BeforePost);
    r.Own("_ObjTransferGNGCDS", deBeforePost, "_ObjTransferGNGCDSBeforePost", &_ObjTransferGNGCDSBeforePost);
    r.On("_TransferGNGFilesCDS", deBeforePost, "FilesCDS_BeforePost");
    r.On("ChangesCDS_", deBeforePost, "ObjDoljaCDS_BeforePost");
}

} // namespace ormel::client::datasets
