#pragma once
// Reference books opened from a lookup editor: the book's window gets the dataset, table, caption
// and the ID the editor shows; a choice comes back through the choice record and, for a data-bound
// editor, into its field. And the small helpers over reference-book rows.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RefBookRows.h"
#include "db/DataSet.h"

#include <QString>

class QWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBTreeListLookupCombo;
} // namespace ormel::ui

namespace ormel::client::services {

// The generic book window (TSprFrm), the bank book's (TSprBankFrm) for "SpBank"; the choice flag.
bool ShowSpr(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner,
    ui::TOrmelDBLookupComboBox* AEditor, int ALevel = -1, int AMasterID = -1, int ANp = -1);
// The same for a caller without a lookup editor: the window stands on AInitID (-1: on none); the
// choice is left in SprChoice().
bool ShowSprAt(
    db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner, int AInitID);
// The third column of a book window: field name, type, caption and full caption.
struct TSprColumn3 {
    QString Name, Type, Caption, CaptionFull;
};
// The rest of the book windows, each as ShowSpr: the coefficient books (TSprKFrm), the register
// types (TSpReestrFrm), the two-key matrices (TSpr2kFrm), the constructors of formulas and import
// schemes (TFormulaFrm, TFormulaFrm2). A "Lookup" or "View" opener writes nothing back.
bool ShowSprPlan(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    ui::TOrmelDBLookupComboBox* AEditor, int ALevel, int AMasterID, int ANp, int APlanStruct);
bool ShowSprC3(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AMasterID = -1);
bool ShowSprKC3(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AGorod = -1,
    int ANp = -1);
void ShowSprKC3View(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, int AInitID);
bool ShowSprKC3Lookup(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, bool AChoose, ui::TOrmelDBLookupComboBox* AEditor, int AGorod = -1, int ANp = -1);
bool ShowSprK(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AGorod = -1, int ANp = -1);
// The coefficient book standing on the entry AID, for its dated values.
bool ShowSprKByID(
    db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, int AID, QWidget* AOwner);
bool ShowSprKLookup(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    ui::TOrmelDBLookupComboBox* AEditor, int AGorod = -1, int ANp = -1);
bool ShowSpReestr(db::TDataSet* AReestrCDS, const QString& ACaption, bool AChoose, bool ACanReestrChoose,
    bool ACanPodReestrChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int ACurrentID);
// The same windows for a card's tree drop-down (the ID from its field, the choice written into it).
bool ShowSprTree(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner,
    ui::TOrmelDBTreeListLookupCombo* AEditor, int ALevel = -1, int AMasterID = -1, int ANp = -1);
bool ShowSprC3Tree(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor, int AMasterID = -1);
bool ShowSprKTree(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor);
bool ShowSpReestrTree(db::TDataSet* AReestrCDS, const QString& ACaption, bool AChoose, bool ACanReestrChoose,
    bool ACanPodReestrChoose, QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor, int ACurrentID);
void ShowSpr2K(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& AName, const QString& AField1, const QString& AField2,
    const Variant& AValue1, const Variant& AValue2);
// The window's own answer: closed with OK.
bool ShowSpCom(bool AChoose);
bool ShowFormulaConstructor(const QString& AForNalog, bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor);
bool ShowImportSchemeConstructor(bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor);
bool ShowConfigReestrMenu(); // closed with OK
void ShowGlobalSettings(); // the idle-lock time-out read again afterwards
void ShowZkSpEtap();

// "Ошибка вызова справочника: " + caption + "\r\n" + message + "\r\n" + "Обратитесь к администратору!".
void ShowSprCallError(const QString& ACaption, const QString& AMessage);

// The ID an editor shows: -1 without binding or value.
int GetLookupComboID(ui::TOrmelDBLookupComboBox* AEditor);
int GetLookupComboValueID(ui::TOrmelDBLookupComboBox* AEditor);
// The chosen ID into the editor's field, the focus on to the next control.
void SetLookupComboSprChoice(QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor);
// The same for a tree drop-down: its field's ID, -1 when unbound or null.
int GetPopupEditID(ui::TOrmelDBTreeListLookupCombo* AEditor);
void SetPopupEditSprChoice(QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor);

// A system record (CanModify "N") is changed only after the user confirms.
bool ConfirmSystemRecordChange(db::TDataSet* ADataSet);

} // namespace ormel::client::services
