#pragma once
// The base of the older banded layouts: a form holding one banded report
// over its own query, with the company header, page numbers, the program's
// name and version in the footer, optional striped rows and paper settings.
//
// A layout fills QyRelatorio's SQL and its three bands, in the report
// template format (objects in millimetres, fields as [QyRelatorio.CAMPO]);
// its selection screen creates it, sets the parameters and runs it:
//
//   class TFormRelPaises : public TFormMRelatorio {
//   public:
//       explicit TFormRelPaises(ui::TComponent* owner) : TFormMRelatorio(owner) {
//           SetTitulo("Lista de países");
//           QyRelatorio.SQL().SetText("select CODIGO, NOME from PAISES where CODIGO >= :CODIGO order by NOME");
//           ColumnHeaderBand1 = {6, "<text left=\"0\" top=\"0\" width=\"20\" height=\"5\" bold=\"1\">Código</text>"};
//           DetailBand1 = {5, "<text left=\"0\" top=\"0\" width=\"20\" height=\"5\">[QyRelatorio.CODIGO]</text>"};
//       }
//   };
//   auto* r = ui::New<TFormRelPaises>(nullptr);
//   r->SetParamInteger("CODIGO", codigo);   // values, bound to the query
//   r->Executar(visualizar);                // "Nenhum registro selecionado." when empty
//   ui::Free(r);
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace report {
class TFormVisualizaRelatorio;
struct TBeforePrintItem;
}

namespace quarv {

// One band of a layout: its height in millimetres and its objects.
struct TBandaLayout {
    double Altura = 0;
    std::string Objetos;
};

enum TOrientacaoRelatorio { orRetrato, orPaisagem };
enum TTamanhoPapelRelatorio { tpA4, tpCarta, tpOficio, tpA5, tpA3 };

// The page of a layout, in tenths of a millimetre.
struct TPaginaLayout {
    TTamanhoPapelRelatorio Papel = tpA4;
    TOrientacaoRelatorio Orientacao = orRetrato;
    int Largura = 2100, Comprimento = 2970;
    int MargemEsquerda = 100, MargemDireita = 100, MargemSuperior = 100, MargemInferior = 100;
    int EspacoColunas = 0;
};

class TFormMRelatorio : public ui::TForm {
public:
    // bd: the connection of the queries (null: the main one).
    explicit TFormMRelatorio(ui::TComponent* AOwner, db::TIBDatabase* bd = nullptr);
    ~TFormMRelatorio() override;

    db::TIBTransaction TRRelatorio;   // of both queries ("concurrency", "nowait")
    db::TIBQuery QyParametros;        // the company's name
    db::TIBQuery QyRelatorio;         // the layout's own query

    TBandaLayout ColumnHeaderBand1;
    TBandaLayout DetailBand1;
    TBandaLayout SummaryBand1;

    const std::string& Titulo() const { return FTitulo; }
    void SetTitulo(std::string titulo) { FTitulo = std::move(titulo); }
    // The footer's text before the date and time (program, version, " :: ").
    const std::string& TextoRodape() const { return FRodape; }

    // Opens the query; with no rows (unless ignorarVazio) the error box
    // "Nenhum registro selecionado." and nothing else; otherwise the preview
    // or the print (after the printer set-up when FPerguntarImpressora).
    virtual void Executar(bool Visualizar, bool IgnorarVazio = false);
    // The pages of the query as it is now (opened when closed).
    std::shared_ptr<report::TPreparedReport> Preparar();
    // The template of the layout (the standard bands and the layout's own).
    virtual std::string Modelo() const;
    // Called before each named band or object prints (the current row is
    // QyRelatorio's): it may hide the band or object, or change its look.
    // Totals and counts take every row, printed or not.
    virtual void AntesImprimir(report::TBeforePrintItem&) {}
    // A further data set of the layout (a detail band's), handed to the
    // report under its name (not owned); the layout's Modelo declares it.
    void AdicionarDataSet(const std::string& nome, db::TDataSet* dataSet);

    // Page settings (millimetres), each followed by FOnAlterarPagina.
    void SetMargemEsquerda(double mm);
    void SetMargemDireita(double mm);
    void SetMargemSuperior(double mm);
    void SetMargemInferior(double mm);
    void SetOrientacao(TOrientacaoRelatorio o);
    void SetTamanhoPapel(TTamanhoPapelRelatorio p);
    TOrientacaoRelatorio GetOrientacao() const { return FPagina.Orientacao; }
    const TPaginaLayout& Pagina() const { return FPagina; }

    // Query parameters: values bound to QyRelatorio, never SQL text.
    void SetParamInteger(const std::string& nome, int valor);
    void SetParamString(const std::string& nome, const std::string& valor);
    // A date of 0 with NuloSeZero sets the parameter to null.
    void SetParamValor(const std::string& nome, db::TFieldType tipo, const rtl::Variant& valor,
                       bool NuloSeZero = false);

    bool FPerguntarImpressora = false;
    std::function<void(TFormMRelatorio&)> FOnAlterarPagina;
    bool FZebrado = false;
    ui::TColor FCorZebra = 15395541;
    // Where prints go (null: the system's spooler) and the job of the last print.
    report::TSpooler* Spooler = nullptr;
    report::TPrintJob Trabalho;

private:
    void alterouPagina();
    void alterarMargem(int& margem, double mm);
    void abrirParametros();
    void abrirConsultas();
    std::vector<std::pair<std::string, db::TDataSet*>> FDataSets;
    std::string FTitulo = "Relatório";
    std::string FRodape;
    TPaginaLayout FPagina;
};

// Every preview of an older layout goes through the program's preview window.
class TQRCustomPreviewInterface {
public:
    // Non-modal: the window frees itself when closed.
    static report::TFormVisualizaRelatorio* Show(std::shared_ptr<const report::TPreparedReport> relatorio,
                                                 db::TIBDatabase* bd = nullptr);
    // Modal, freed when it closes.
    static void ShowModal(std::shared_ptr<const report::TPreparedReport> relatorio, db::TIBDatabase* bd = nullptr);
};

}  // namespace quarv
