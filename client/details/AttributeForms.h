#pragma once
// The simple dated attributes of an object: its land categories (T_KatZemFrm, "KatZem"), its events
// (T_DatesFrm, "Dates") and its zones of urban-planning value (T_ZonaFrm, "Zona"). Each keeps one table
// of rows with a reference-book value; the rows' checks are the datasets' rules.
#include "client/details/TimeSlicedForm.h"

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

protected:
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    // Rows of another owner the list may show stay as they are.
    bool RowAllowed() const override;
    QString FirstEditor() const override { return QStringLiteral("DateNameDBLEdit"); }
};

class T_ZonaFrm : public TTimeSlicedForm {
public:
    explicit T_ZonaFrm(QWidget* AParent = nullptr);
    ~T_ZonaFrm() override;
    static const TTimeSlicedDecl& Decl();

    ui::TOrmelDBLookupComboBox* ZonaDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("ZonaDBLEdit"); }

private:
    void LimitZonaList();
};

} // namespace ormel::client::details
