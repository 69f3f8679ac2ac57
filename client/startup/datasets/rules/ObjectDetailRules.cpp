// Detail rows of objects, land plots and subjects: the required fields and date order their
// sub-forms ask for before a row is posted.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

void CodeCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // This gate also opens for a hidden form whose UseFullValidate flag is on, so the row can be
    // checked while the form isn't visible. Refuse leaves the block by raising, so the first
    // failed check is the only one reported.
    Gated(FullValidationGate(AEnv.Windows, L("Tek_CodeFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "SpCode_ID"))
            Refuse(w, dmkError, QStringLiteral("Обязательно должно быть указано наименование показателя!"), "CodeDBLEdit");
        // A null date on either side passes, and so do equal dates. A zero date is compared like
        // any other here, because skipZero is left off.
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала периода действия не может быть позже даты окончания!"), "BegDatDBEdit");
    });
}

void KatZemCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // A closed gate means no check at all: while the form is absent, hidden or not listening, or
    // the dataset's controls are disabled, a row without a category is posted.
    Gated(GateWindow(AEnv.Windows, L("Tek_KatZemFrm"), ADataSet), [&](IOwningWindow* w) {
        // FieldNull is also true when the dataset lacks the field, so a dataset without
        // SpKatZem_ID would have each gated post refused.
        if (FieldNull(ADataSet, "SpKatZem_ID"))
            Refuse(w, dmkError, QStringLiteral("Категория не указана!"), "KatZemDBLEdit");
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"),
                "BegDatDBEdit");
    });
}

// The wording follows the form: emergency stages or classification elements.
void ClassificationCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_ClassificationFrm"), ADataSet), [&](IOwningWindow* w) {
        // Flag gives false for a window without such a member, so the classification wording is
        // the default.
        const bool stages = w->Flag(L("IsEmergencySystem"));
        // This has to come before the element check, which looks the category up in the book by
        // this value.
        if (FieldNull(ADataSet, "SpClassificationCategory_ID"))
            Refuse(w, dmkError,
                stages ? QStringLiteral("Категория стадии аварийности обязательно должна быть указана!")
                       : QStringLiteral("Категория классификации обязательно должна быть указана!"),
                "ClassificationCategoryDBLEdit");
        if (FieldNull(ADataSet, "SpClassification_ID")) {
            // The element may stay empty only if the chosen category's row in the book has
            // NotNeedClassification equal to "Y". When the RefBook service is unset or the book
            // isn't there, this stays false and the element is required.
            bool notNeeded = false;
            if (db::TDataSet* book = AEnv.RefBook ? AEnv.RefBook(L("SpClassificationCategoryCDS")) : nullptr)
                notNeeded = book->Lookup(L("ID"), ADataSet.FieldByName(L("SpClassificationCategory_ID")).Value(),
                                    L("NotNeedClassification"))
                                .AsString()
                    == QLatin1String("Y");
            if (!notNeeded)
                Refuse(w, dmkError,
                    stages ? QStringLiteral("Стадия обязательно должна быть указана!")
                           : QStringLiteral("Элемент обязательно должен быть указан!"),
                    "ClassificationDBLEdit");
        }
        // Here a zero date counts as not set: a begin on the 10th with a zero end passes, while an
        // end on the 9th of the same month is refused.
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void MemorialCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The date order is the only check, so a row with one or both dates null is accepted.
    Gated(GateWindow(AEnv.Windows, L("Tek_MemorialFrm"), ADataSet), [&](IOwningWindow* w) {
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"),
                "BegDatDBEdit");
    });
}

void DatesCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_DatesFrm"), ADataSet), [&](IOwningWindow* w) {
        // The message kind changes only how the text is shown; a warning stops the post just as an
        // error does, since Refuse always aborts.
        if (FieldNull(ADataSet, "SpDateName_ID"))
            Refuse(w, dmkWarning, QStringLiteral("Наименование события обязательно должно быть указано!"), "DateNameDBLEdit");
        if (FieldNull(ADataSet, "Dat"))
            Refuse(w, dmkError, QStringLiteral("Дата обязательно должна быть указана"), "DatDbEdit");
    });
}

// Only a new row needs its file.
void FilesCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (ADataSet.State() != db::dsInsert)
        return;
    // Datasets that share this handler are gated by the same Tek_FilesFrm reference, whichever of
    // them is posting. No editor is named in the refusal, so the focus stays where it is.
    Gated(GateWindow(AEnv.Windows, L("Tek_FilesFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "LocalPath"))
            Refuse(w, dmkError, QStringLiteral("Обязательно должен быть указан файл!"), nullptr);
    });
}

void PaspCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The form has to be registered, visible and listening to events for the type to be demanded.
    Gated(GateWindow(AEnv.Windows, L("Tek_PaspFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "SpPaspType_ID"))
            Refuse(w, dmkError, QStringLiteral("Тип удостоверения обязательно должен быть указан!"), "PaspTypeDBLEdit");
    });
}

void ObjLandCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The false argument drops the IsEvent condition: the checks run even while the window isn't
    // listening to dataset events. It must still be visible, with the dataset's controls enabled.
    Gated(GateWindow(AEnv.Windows, L("Tek_ObjLandFrm"), ADataSet, false), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "Land_ID"))
            Refuse(w, dmkError, QStringLiteral("Объект обязательно должен быть указан!"), "ObjIDEdit");
        // Zero dates are skipped as unset, so only two real dates in the wrong order are refused.
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(w, dmkError, QStringLiteral("Дата начала не может быть позже даты окончания!"), "BegDatEdit");
    });
}

// Change records only; on the share rows the same handler finds no such fields.
void ObjDoljaCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // This return is needed because FieldNull treats a missing field as null: without it, share
    // rows posted while the changes form is open would be refused for a date they don't have.
    if (!ADataSet.FindField(L("Dat")) || !ADataSet.FindField(L("Content")))
        return;
    Gated(GateWindow(AEnv.Windows, L("Tek_ChangesFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "Dat"))
            Refuse(w, dmkError, QStringLiteral("Дата изменений обязательно должна быть заполнена!"), "DatDBEdit");
        if (FieldNull(ADataSet, "Content"))
            Refuse(w, dmkError, QStringLiteral("Содержание изменений обязательно должно быть заполнено!"), "ContentDBEdit");
    });
}

void _ObjTransferGNGCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // As for land links, IsEvent isn't asked for; a visible window and enabled controls are enough
    // to require the object.
    Gated(GateWindow(AEnv.Windows, L("Tek_TransferGNGCardFrm"), ADataSet, false), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "Obj_ID"))
            Refuse(w, dmkWarning, QStringLiteral("Объект обязательно должен быть указан!"), "ObjIDEdit");
    });
}

} // namespace

void RegisterObjectDetailRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("CodeCDS_", deBeforePost, "CodeCDS_BeforePost", &CodeCDS_BeforePost);
    ARegistry.Own("KatZemCDS_", deBeforePost, "KatZemCDS_BeforePost", &KatZemCDS_BeforePost);
    ARegistry.Own("ClassificationCDS_", deBeforePost, "ClassificationCDS_BeforePost", &ClassificationCDS_BeforePost);
    ARegistry.Own("MemorialCDS_", deBeforePost, "MemorialCDS_BeforePost", &MemorialCDS_BeforePost);
    ARegistry.Own("DatesCDS_", deBeforePost, "DatesCDS_BeforePost", &DatesCDS_BeforePost);
    ARegistry.Own("FilesCDS_", deBeforePost, "FilesCDS_BeforePost", &FilesCDS_BeforePost);
    ARegistry.Own("PaspCDS", deBeforePost, "PaspCDSBeforePost", &PaspCDSBeforePost);
    ARegistry.Own("ObjLandCDS", deBeforePost, "ObjLandCDSBeforePost", &ObjLandCDSBeforePost);
    ARegistry.Own("ObjDoljaCDS_", deBeforePost, "ObjDoljaCDS_BeforePost", &ObjDoljaCDS_BeforePost);
    ARegistry.Own("_ObjTransferGNGCDS", deBeforePost, "_ObjTransferGNGCDSBeforePost", &_ObjTransferGNGCDSBeforePost);
    // Bindings that reuse a handler come after the Own calls, since On raises for a name not
    // registered yet. A new shared binding belongs here, below its handler.
    ARegistry.On("_TransferGNGFilesCDS", deBeforePost, "FilesCDS_BeforePost");
    ARegistry.On("ChangesCDS_", deBeforePost, "ObjDoljaCDS_BeforePost");
}

} // namespace ormel::client::datasets
