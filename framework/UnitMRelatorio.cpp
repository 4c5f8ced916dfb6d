/*
 * Produces a list report from the form's query: Modelo() turns the page settings and the bands
 * into report XML, Preparar() binds the data and variables to it and makes the pages, and
 * Executar() sends them to the preview or the printer. Both queries run in the TRRelatorio
 * transaction, which is started when one of them has to be opened. Executar() first closes them
 * and ends that transaction to read fresh data, while Preparar() alone reuses a query already
 * open. The parameters of QyRelatorio must be set before it opens.
 */
#include "framework/UnitMRelatorio.h"

#include <cmath>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "platform/db/DB.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// Paper sizes in tenths of a millimetre (portrait).
void DimensoesPapel(TTamanhoPapelRelatorio p, int& largura, int& comprimento) {
    // Any value without a case gets 210.0 by 297.0 mm. Landscape is not applied here; Modelo()
    // swaps the sides.
    switch (p) {
    case tpCarta: largura = 2159, comprimento = 2794; break;
    case tpOficio: largura = 2159, comprimento = 3556; break;
    case tpA5: largura = 1480, comprimento = 2100; break;
    case tpA3: largura = 2970, comprimento = 4200; break;
    default: largura = 2100, comprimento = 2970; break;
    }
}

// The overload decides the unit: an int is in tenths, so 2159 gives "215.9", while a double is
// already in millimetres. Invariant settings keep the decimal point whatever the user's locale.
std::string Mm(int decimos) { return rtl::FormatFloat("0.0", decimos / 10.0, rtl::InvariantFormatSettings()); }
std::string Mm(double mm) { return rtl::FormatFloat("0.0", mm, rtl::InvariantFormatSettings()); }
// Rounds to the nearest tenth, so 12.34 mm is kept as 123 and 19.99 mm as 200.
int Decimos(double mm) { return static_cast<int>(std::lround(mm * 10)); }

// ui colours are stored blue-green-red; the report's are red-green-blue.
std::string CorRgb(ui::TColor c) {
    // ColorToRGB first resolves system colours to real ones. Then the outer bytes change places:
    // 0x112233 becomes "#332211".
    const unsigned v = static_cast<unsigned>(ui::ColorToRGB(c));
    const unsigned rgb = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    return "#" + rtl::IntToHex(rgb, 6);
}

std::string Banda(const char* elemento, const char* nome, const TBandaLayout& b, const std::string& extra = {}) {
    // A band with neither height nor objects is left out of the model. Objetos goes in as it is,
    // so it must already be valid report XML.
    if (b.Altura <= 0 && b.Objetos.empty()) return {};
    return std::string("<") + elemento + " name=\"" + nome + "\" height=\"" + Mm(b.Altura) + "\"" + extra + ">" +
           b.Objetos + "</" + elemento + ">";
}

}  // namespace

// A null bd means the application's database. The form can be built without a connection: the
// settings and the company query are then skipped.
TFormMRelatorio::TFormMRelatorio(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TForm(AOwner), TRRelatorio(bd ? bd : GetBancoDados()) {
    SetName("FormMRelatorio");
    SetCaption("Relatório");
    SetClientWidth(815);
    SetClientHeight(466);
    // A concurrency transaction sees one snapshot for its whole life, so all the pages agree with
    // each other; nowait makes a lock conflict fail at once.
    TRRelatorio.Params().Add("concurrency");
    TRRelatorio.Params().Add("nowait");
    for (db::TIBQuery* q : {&QyParametros, &QyRelatorio}) {
        q->SetDatabase(TRRelatorio.DefaultDatabase());
        q->SetTransaction(&TRRelatorio);
    }
    QyParametros.SQL().SetText("select NOMEEMPRESA\nfrom PARAMETROS\nwhere EMPRESA = :EMPRESA_ATUAL");
    QyParametros.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);

    db::TIBDatabase* banco = TRRelatorio.DefaultDatabase();
    // The connection is tested before the setting is read. When the setting is on, the page
    // becomes portrait letter with margins of 10.0 mm, and 15.0 mm on the right.
    if (banco && banco->Connected() &&
        LerConfiguracaoBool("relatorios.converter_papel_para_carta", true, false, banco)) {
        FPagina.Papel = tpCarta;
        DimensoesPapel(tpCarta, FPagina.Largura, FPagina.Comprimento);
        FPagina.Orientacao = orRetrato;
        FPagina.MargemEsquerda = 100;
        FPagina.MargemSuperior = 100;
        FPagina.MargemInferior = 100;
        FPagina.MargemDireita = 150;
    }
    // Ends in a separator because Modelo() prints the date and time right after this text.
    FRodape = NomeAplicacaoRelatorios() + " " + VersaoAplicacaoRelatorios() + " :: ";
    abrirParametros();
}

TFormMRelatorio::~TFormMRelatorio() {
    // The queries are closed before the transaction they run in is ended.
    QyRelatorio.Close();
    QyParametros.Close();
    db::RollbackQuietly(TRRelatorio);
}

void TFormMRelatorio::abrirParametros() {
    db::TIBDatabase* banco = TRRelatorio.DefaultDatabase();
    // Returns without error when there is no connection; abrirConsultas() calls again, so the
    // query can still open later.
    if (QyParametros.Active() || !banco || !banco->Connected()) return;
    TRRelatorio.EnsureStarted();
    QyParametros.Open();
}

void TFormMRelatorio::alterouPagina() {
    if (FOnAlterarPagina) FOnAlterarPagina(*this);
}

// The margin is a reference into FPagina, stored in tenths before the handler is told, so the
// handler reads the new value.
void TFormMRelatorio::alterarMargem(int& margem, double mm) {
    margem = Decimos(mm);
    alterouPagina();
}

void TFormMRelatorio::SetMargemEsquerda(double mm) { alterarMargem(FPagina.MargemEsquerda, mm); }
void TFormMRelatorio::SetMargemDireita(double mm) { alterarMargem(FPagina.MargemDireita, mm); }
void TFormMRelatorio::SetMargemSuperior(double mm) { alterarMargem(FPagina.MargemSuperior, mm); }
void TFormMRelatorio::SetMargemInferior(double mm) { alterarMargem(FPagina.MargemInferior, mm); }
void TFormMRelatorio::SetOrientacao(TOrientacaoRelatorio o) {
    FPagina.Orientacao = o;
    alterouPagina();
}
void TFormMRelatorio::SetTamanhoPapel(TTamanhoPapelRelatorio p) {
    FPagina.Papel = p;
    // The sides are stored as portrait whatever the orientation, so the two setters can be called
    // in any order.
    DimensoesPapel(p, FPagina.Largura, FPagina.Comprimento);
    alterouPagina();
}

void TFormMRelatorio::SetParamInteger(const std::string& nome, int valor) {
    QyRelatorio.ParamByName(nome)->SetAsInteger(valor);
}

void TFormMRelatorio::SetParamString(const std::string& nome, const std::string& valor) {
    QyRelatorio.ParamByName(nome)->SetAsString(valor);
}

// Sets the parameter by the field's type. A null value clears it, and so does a zero date when
// NuloSeZero is set; for other types the flag has no effect, so an integer 0 is sent as 0.
void TFormMRelatorio::SetParamValor(const std::string& nome, db::TFieldType tipo, const rtl::Variant& valor,
                                    bool NuloSeZero) {
    db::TParam* p = QyRelatorio.ParamByName(nome);
    using db::TFieldType;
    const bool data = tipo == TFieldType::ftDate || tipo == TFieldType::ftDateTime || tipo == TFieldType::ftTime;
    if (valor.IsNull() || (data && NuloSeZero && valor.AsDateTime() == 0)) {
        p->Clear();
        return;
    }
    switch (tipo) {
    case TFieldType::ftDate: p->SetAsDate(valor.AsDateTime()); break;
    case TFieldType::ftTime: p->SetAsTime(valor.AsDateTime()); break;
    case TFieldType::ftDateTime: p->SetAsDateTime(valor.AsDateTime()); break;
    // The integer types share the 64-bit setter, so a large value is not cut.
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: p->SetAsLargeInt(valor.AsInt64()); break;
    case TFieldType::ftFloat: p->SetAsFloat(valor.AsDouble()); break;
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency: p->SetAsCurrency(valor.AsCurrency()); break;
    case TFieldType::ftBoolean: p->SetAsBoolean(valor.AsBoolean()); break;
    default: p->SetAsString(valor.AsString()); break;
    }
}

std::string TFormMRelatorio::Modelo() const {
    const TPaginaLayout& pg = FPagina;
    int largura = pg.Largura, comprimento = pg.Comprimento;
    // Swaps the sides only when they disagree with the orientation: landscape letter goes from
    // 2159 x 2794 to 2794 x 2159, and sides already lying that way stay.
    if ((pg.Orientacao == orPaisagem) != (largura > comprimento)) std::swap(largura, comprimento);
    // Portrait letter with margins of 100 and 150 leaves (2159 - 100 - 150) / 10 = 190.9 mm for
    // the bands.
    const double util = (largura - pg.MargemEsquerda - pg.MargemDireita) / 10.0;
    // The page header gives the title all but the room of the sheet number.
    const std::string w = Mm(util), titulo = Mm(util - 30), folha = Mm(util - 30);
    // The title is escaped here because it becomes part of the XML; the visible texts name
    // variables that Preparar() fills in.
    std::string m = "<report title=\"" + xml::EscapeAttribute(FTitulo) + "\">";
    m += "<page size=\"custom\" width=\"" + Mm(largura) + "\" height=\"" + Mm(comprimento) + "\" left=\"" +
         Mm(pg.MargemEsquerda) + "\" top=\"" + Mm(pg.MargemSuperior) + "\" right=\"" + Mm(pg.MargemDireita) +
         "\" bottom=\"" + Mm(pg.MargemInferior) + "\"/>";
    // These names must match the ones Preparar() gives to SetDataSet.
    m += "<dataset name=\"QyRelatorio\"/><dataset name=\"QyParametros\"/>";
    // The texts come from variables and fields: nothing of them is parsed.
    m += "<title name=\"PageHeaderBand1\" height=\"16\">"
         "<text left=\"0\" top=\"0\" width=\"" + w + "\" height=\"7\" align=\"center\" size=\"13\" bold=\"1\">"
         "[TituloRelatorio]</text>"
         "<text left=\"0\" top=\"8\" width=\"" + w + "\" height=\"6\" align=\"center\" size=\"11\">"
         "[QyParametros.NOMEEMPRESA]</text></title>";
    m += "<pageheader name=\"PageHeaderBand2\" height=\"7\">"
         "<text left=\"0\" top=\"0\" width=\"" + titulo + "\" height=\"5\" size=\"8\">[TituloRelatorio]</text>"
         "<text left=\"" + folha + "\" top=\"0\" width=\"30\" height=\"5\" size=\"8\" align=\"right\">"
         "Folha Nº: [Page]</text>"
         "<line left=\"0\" top=\"6\" width=\"" + w + "\" height=\"0\"/></pageheader>";
    m += Banda("columnheader", "ColumnHeaderBand1", ColumnHeaderBand1);
    // Unlike the other bands, the detail gets a default height, so it is never left out and the
    // report always has its master band over QyRelatorio.
    const TBandaLayout detalhe{DetailBand1.Altura > 0 ? DetailBand1.Altura : 5, DetailBand1.Objetos};
    m += Banda("master", "DetailBand1", detalhe,
               " dataset=\"QyRelatorio\"" + (FZebrado ? " zebra=\"" + CorRgb(FCorZebra) + "\"" : std::string()));
    m += Banda("summary", "SummaryBand1", SummaryBand1);
    m += "<pagefooter name=\"PageFooterBand1\" height=\"6\">"
         "<line left=\"0\" top=\"0\" width=\"" + w + "\" height=\"0\"/>"
         "<text name=\"QRRodape\" left=\"0\" top=\"1\" width=\"" + w + "\" height=\"5\" size=\"8\" align=\"right\">"
         "[TextoRodape][FormatDateTime('dd/mm/yyyy hh:nn:ss', Now)]</text></pagefooter>";
    m += "</report>";
    return m;
}

void TFormMRelatorio::abrirConsultas() {
    abrirParametros();
    // A query already open is kept as it is; parameters changed since then count only after it is
    // closed, as Executar() does.
    if (QyRelatorio.Active()) return;
    TRRelatorio.EnsureStarted();
    QyRelatorio.Open();
}

void TFormMRelatorio::AdicionarDataSet(const std::string& nome, db::TDataSet* dataSet) {
    // Only the pointer is kept: the data set must still exist when Preparar() runs.
    FDataSets.emplace_back(nome, dataSet);
}

std::shared_ptr<report::TPreparedReport> TFormMRelatorio::Preparar() {
    // The data are opened before the model is bound to them and the pages are made.
    abrirConsultas();
    report::TReport r;
    r.LoadFromString(Modelo());
    r.SetDataSet("QyRelatorio", &QyRelatorio);
    r.SetDataSet("QyParametros", &QyParametros);
    for (const auto& [nome, ds] : FDataSets) r.SetDataSet(nome, ds);
    r.SetVariable("TituloRelatorio", rtl::Variant(FTitulo));
    r.SetVariable("TextoRodape", rtl::Variant(FRodape));
    // The handler holds this, and it is set before Prepare() so that AntesImprimir() sees the
    // items as the pages are made.
    r.SetOnBeforePrint([this](report::TBeforePrintItem& item) { AntesImprimir(item); });
    auto paginas = std::make_shared<report::TPreparedReport>(r.Prepare());
    paginas->Title = FTitulo;
    return paginas;
}

void TFormMRelatorio::Executar(bool Visualizar, bool IgnorarVazio) {
    // Each run reads the data as they are now, with the parameters set since.
    QyRelatorio.Close();
    QyParametros.Close();
    // Ending the transaction matters as much as closing the queries: reopened in the same
    // snapshot, they would return the old rows.
    if (TRRelatorio.InTransaction()) TRRelatorio.Commit();
    abrirConsultas();
    // An empty result stops here with a message, unless IgnorarVazio asks for the report without
    // detail rows.
    if (QyRelatorio.IsEmpty() && !IgnorarVazio) {
        ui::MessageDlg("Nenhum registro selecionado.", ui::mtError, ui::mbOK);
        return;
    }
    std::shared_ptr<report::TPreparedReport> paginas = Preparar();
    if (Visualizar) {
        TQRCustomPreviewInterface::ShowModal(paginas, TRRelatorio.DefaultDatabase());
        return;
    }
    Trabalho.Title = FTitulo;
    // The printer of an earlier run is forgotten before asking; giving up the choice ends the run
    // with nothing printed.
    if (FPerguntarImpressora) {
        Trabalho.Printer.clear();
        if (!EscolherImpressora(Trabalho)) return;
    }
    // Spooler, when set, takes the place of the default one.
    report::PrintReport(*paginas, Trabalho, Spooler ? *Spooler : report::DefaultSpooler());
}

// Shows the preview without waiting. Closing the window frees it, so the pointer returned is good
// only until then.
report::TFormVisualizaRelatorio* TQRCustomPreviewInterface::Show(
    std::shared_ptr<const report::TPreparedReport> relatorio, db::TIBDatabase* bd) {
    report::TFormVisualizaRelatorio* f = NovaVisualizacao(DonoFormsAplicacao(), std::move(relatorio), bd);
    f->OnClose = [](ui::TObject*, ui::TCloseAction& a) { a = ui::caFree; };
    MostrarNovoForm(f);
    return f;
}

void TQRCustomPreviewInterface::ShowModal(std::shared_ptr<const report::TPreparedReport> relatorio,
                                          db::TIBDatabase* bd) {
    // Without an owner: the call that shows the window also frees it once it closes.
    MostrarModalELiberar(NovaVisualizacao(nullptr, std::move(relatorio), bd));
}

}  // namespace quarv
