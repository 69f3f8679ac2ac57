#pragma once
// The simple dated attributes of an object: its land categories (T_KatZemFrm, "KatZem"), its events
// (T_DatesFrm, "Dates"), its purposes of use (T_NaznFrm, "Nazn"), its zones of urban-planning value
// (T_ZonaFrm, "Zona"), a lease object's area history (T_SFrm) and the encumbrances of a contract or a
// right holder (T_ServitudeFrm). Each keeps one table of rows with a reference-book value; the rows'
// checks are the datasets' rules.
#include "client/details/attributes/TimeSlicedForm.h"

class QPushButton;

#include <memory>

namespace ormel::ui {
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// The zones offered for an object's address: its street's, and the district's zones of no street;
// without a street the district's; empty when neither is known.
QString ZonaListFilter(int ASpStreet_ID, int ASpRai_ID);

class T_KatZemFrm : public TTimeSlicedForm {
public:
    explicit T_KatZemFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    ui::TOrmelDBLookupComboBox* KatZemDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* SprKatZemBtn = nullptr;
    // "Выбрать из справочника": a category from its classifier; one the book forbids is refused.
    void actSprKatZemExecute();

protected:
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("KatZemDBLEdit"); }
};

class T_DatesFrm : public TTimeSlicedForm {
public:
    explicit T_DatesFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    ui::TOrmelDBLookupComboBox* DateNameDBLEdit = nullptr;
    ui::TOrmelDataEditor *DatDbEdit = nullptr, *PrimDBEdit = nullptr;
    QPushButton* SprDateNameBtn = nullptr;
    void actSprDateNameExecute();

protected:
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    // Rows of another owner the list may show stay as they are.
    bool RowAllowed() const override;
    QString FirstEditor() const override { return QStringLiteral("DateNameDBLEdit"); }
};

// The owner is an object or a part of premises (not a lease object row).
bool IsObjectOrPartDataSet(const db::TDataSet* ADataSet);

class T_NaznFrm : public TTimeSlicedForm {
public:
    explicit T_NaznFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The purpose just chosen takes its value and period valid today from the book's history.
    void NaznChosen();
    void actSprNaznExecute();

    ui::TOrmelDBLookupComboBox* NaznDBLEdit = nullptr;
    ui::TOrmelDataEditor *ValDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* SprNaznBtn = nullptr;

protected:
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool AddAllowed() override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("NaznDBLEdit"); }
};

class T_ZonaFrm : public TTimeSlicedForm {
public:
    explicit T_ZonaFrm(QWidget* AParent = nullptr);
    ~T_ZonaFrm() override;
    static const TTimeSlicedDecl& Decl();

    ui::TOrmelDBLookupComboBox* ZonaDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* SprZonaBtn = nullptr;
    void actSprZonaExecute();

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("ZonaDBLEdit"); }

private:
    void LimitZonaList();
};

// The area of a lease object by period, read only.
class T_SFrm : public ui::TOrmelForm {
public:
    explicit T_SFrm(QWidget* AParent = nullptr);
    ~T_SFrm() override;
    // The grid over the area rows of the object; they are read again when AReOpen is set.
    void Init(db::TDataSet* ACDS_, int AObjID, bool AReOpen);

    db::TDataSet* CDS_ = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
};

class T_ServitudeFrm : public TTimeSlicedForm {
public:
    explicit T_ServitudeFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // By the lease card, the right holders' form or the treasury owners' form that embeds it.
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, bool AInFormDisplay, int AMode, int AReestr, db::TDataSet* ADocsCDS);
    using TTimeSlicedForm::Init;
    void CanEdit() { TTimeSlicedForm::CanEdit(false); }
    void actSprSubjExecute();
    void actSprReasonExecute();
    // The holder typed by code: its name, or the refusal.
    bool SubjIDEditPropertiesValidate(const QString& ACode);

    ui::TOrmelDataEditor *SubjIDEdit = nullptr, *SubjNameEdit = nullptr, *SEdit = nullptr, *DescriptDBEdit = nullptr,
                         *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ReasonDBLEdit = nullptr;
    QPushButton *SprSubjBtn = nullptr, *SprReasonBtn = nullptr;

protected:
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool AddAllowed() override;
    Variant OwnerKey() const override;
    Variant OpenKey() const override;
    QString FirstEditor() const override { return QStringLiteral("SubjIDEdit"); }

private:
    bool TaxPotential() const;
};

} // namespace ormel::client::details
