#pragma once
// TReport: a banded report template (our XML format) parsed and compiled once,
// then laid out over data sets into pages of primitives.
//
// <report title="Clientes">
//   <page size="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//   <dataset name="Q"><sql>select CODIGO, NOME from CLIENTES where UF = :UF</sql></dataset>
//   <dataset name="Itens"/>                    (handed in by the caller)
//   <title height="12"> objects </title>
//   <pageheader height=".."/> <columnheader/> <pagefooter/> <summary/>
//   <master dataset="Q" height="5">
//     <group expression="Q.UF" newpage="expr"><header height="6"/><footer height="6"/></group>
//     objects
//     <detail dataset="Itens" height="5" filter="Itens.CLIENTE = Q.CODIGO"> objects </detail>
//   </master>
// Every band may carry name="..." (shown or hidden by SetBandVisible),
// visible="expression" and a <child name=".." height=".."> band printed after it;
// zebra="#rrggbb" paints its background white, then that colour, print after print.
// Objects (mm, relative to the band): <text left top width height align valign
// wordwrap font size bold italic color frame mask>Text [expression]</text>,
// <line style="dot"/>, <rect fill/>, <picture file="[expr]" source="expr"/>,
// <barcode type="code128|ean13|itf|qrcode" text="[expr]" showtext quiet="10"/>.
// Texts may carry angle="90" (degrees counter-clockwise) and tags (<b>, <i>,
// <u>); pictures stretch. <overlay position="below|above"> prints on every
// page at the top margin; <page size="roll" width="80"> is one page as tall as
// its content; a band with columns="2" prints its rows side by side. Objects
// and bands with a name reach the before-print hook.
//
// Parameters are values: they are bound to ":NAME" of the template's SQL and
// read by expressions, never parsed as SQL or as expressions.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/report/Expression.h"
#include "platform/report/Pages.h"

namespace db {
class TDataSet;
class TIBDatabase;
}  // namespace db

namespace report {

// What the before-print hook sees: a named band (no primitive) or a named
// object, its primitive already evaluated (text, picture bytes, bar code
// text) and open to change; Visible false leaves it out.
struct TBeforePrintItem {
    std::string Name;
    bool IsBand = false;
    bool Visible = true;
    TPrimitive* Primitive = nullptr;
};
using TBeforePrint = std::function<void(TBeforePrintItem&)>;

class TReport {
public:
    TReport();
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Parses and compiles a template; raises EReportError naming the fault.
    // A template whose root names a parent (parent="Name") is built on the
    // parent's text, which `parent` hands over (it raises when there is
    // none): the child's page, data sets and bands replace the parent's of
    // the same kind; the parent's others stay.
    using TParentLookup = std::function<std::string(const std::string& name)>;
    void LoadFromString(std::string_view xml, const TParentLookup& parent = {});
    void LoadFromFile(const std::string& path);
    const std::string& Title() const;
    void SetTitle(std::string title);

    // The connection the template's SQL runs on (read-only transactions).
    void SetDatabase(db::TIBDatabase* database);
    // A data set handed in by the caller under a name of the template (not owned).
    void SetDataSet(const std::string& name, db::TDataSet* dataSet);
    void ClearDataSets();
    void SetParameter(const std::string& name, const rtl::Variant& value);
    void SetVariable(const std::string& name, const rtl::Variant& value);
    void ClearParameters();
    void AddUserFunction(TUserFunction fn);
    void SetBandVisible(const std::string& name, bool visible);
    void SetOnBeforePrint(TBeforePrint fn);
    // The caller's margins (mm) over the template's, until ClearMargins.
    void SetMargins(double left, double top, double right, double bottom);
    void ClearMargins();
    // The margins the loaded template gives.
    void TemplateMargins(double& left, double& top, double& right, double& bottom) const;
    // The paper's width (mm) over the template's (a roll's width); 0 keeps it.
    void SetPaperWidth(double mm);
    bool IsRoll() const;

    // Lays the report out; appends to `into` (cleared first when clear).
    void PrepareInto(TPreparedReport& into, bool clear = true);
    TPreparedReport Prepare();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace report
