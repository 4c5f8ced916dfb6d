#pragma once
// The base window of the report-selection screens.
//
// A selection screen holds filters (period, person, product... frames placed
// on SbSelecao by the descendant) and the buttons "&Visualizar", "&Imprimir"
// and "&Fechar". The descendant turns its filters into report parameters,
// which are values (dates, codes, texts), never code or SQL text, and runs a
// stored report through DMRelatorio (or an older layout, see UnitMRelatorio.h).
//
// How a report screen uses it:
//
//   class TFormRelVendas : public TFormMSelecRel {
//   public:
//       explicit TFormRelVendas(ui::TComponent* owner) : TFormMSelecRel(owner) {
//           SetName("FormRelVendas");             // also the INI section
//           SetCaption("Relatório - Vendas");
//           frameData = new TframeFiltroDataIniFin(this);   // its filters, on SbSelecao
//           frameData->SetParent(SbSelecao);
//           frameData->DataInicial = &inicio;
//           frameData->DataFinal = &fim;
//       }
//       void NovaSelecao() override {              // clear the filters
//           frameData->Limpar();
//           TFormMSelecRel::NovaSelecao();         // scrolls up, focuses the first filter
//       }
//       void VisualizaImprime(ui::TObject* Sender) override {
//           if (!frameData->Validar()) return;     // 1. the frame shows its message
//           TParametroArray p;                     // 3. values, never SQL text
//           AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(inicio));
//           AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(fim));
//           AdicionarParametro(p, "CLIENTE", rtl::Variant(codigoCliente));   // 0: any
//           ExecutarRelatorio(Sender, "Vendas", p);   // 2. and 4.: buttons off, run, buttons on
//           TFormMSelecRel::VisualizaImprime(Sender); // 5. orientation kept, filters reset
//       }
//       TframeFiltroDataIniFin* frameData;
//       rtl::TDateTime inicio = 0, fim = 0;
//   };
//   // The menu item: AbrirFormulario<TFormRelVendas>();
//
// Texts travel as they are (the report engine never parses a value), so
// they are not quoted. Runs that need user functions or data sets of the
// screen use the other ExecutarRelatorio:
//
//   ExecutarRelatorio(Sender, [&](bool visualizar) {
//       DMRelatorio().ExecutarComDataSets("Extrato", p, dataSets, visualizar);
//   });
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "framework/RelatorioDados.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFormMSelecRel : public ui::TForm {
public:
    explicit TFormMSelecRel(ui::TComponent* AOwner);

    ui::TPanel* PnBotoes;
    ui::TButton* BtVisualizar;
    ui::TButton* BtImprimir;
    ui::TButton* BtFechar;
    ui::TPanel* PnPrincipal;
    ui::TPageControl* PCSelecao;
    ui::TTabSheet* TSPrincipal;
    ui::TPanel* PnSelecao;
    ui::TScrollBox* SbSelecao;   // the descendant's filters go here
    ui::TPanel* PnOpcoes;        // hidden; shown by descendants that offer it
    ui::TLabel* lblOrientacao;
    ui::TComboBox* cbOrientacao;   // "Retrato", "Paisagem"

    // Resets the selection: scrolls the filters to the top and focuses the
    // first one. Descendants clear their filters and call it.
    virtual void NovaSelecao();
    // The click of both buttons. The base keeps the orientation in the
    // user INI ("OrientacaoPagina"), resets the selection and enables the
    // buttons; descendants run their report and call it at the end.
    virtual void VisualizaImprime(ui::TObject* Sender);
    virtual void BtFecharClick(ui::TObject* Sender);

    // Attached by descendants to the enter and exit events of frames that
    // use Enter themselves.
    void DesabilitaKeyPreview(ui::TObject* Sender);
    void HabilitaKeyPreview(ui::TObject* Sender);

    // When Sender is ticked, every other box of the set is cleared.
    static void MarcarExclusivo(ui::TObject* Sender, const std::vector<ui::TCheckBox*>& caixas);

    // A check box as a report flag: 1 ticked, 0 not.
    static int Marcado(const ui::TCheckBox* Caixa) { return Caixa->Checked() ? 1 : 0; }
    // Whether the run was asked for with "&Visualizar".
    bool Visualizando(const ui::TObject* Sender) const { return Sender == BtVisualizar; }
    // 0 portrait, 1 landscape.
    int Orientacao() const;

protected:
    // Steps 2 and 4 of a run: both buttons disabled, the report run (preview
    // for "&Visualizar", print otherwise: 1 copy, no editing, page width, no
    // proposed e-mail) and the buttons enabled again in every case.
    void ExecutarRelatorio(ui::TObject* Sender, const std::string& nome, const TParametroArray& parametros);
    // The same around any run (ExecutarComFuncoes, ExecutarComDataSets, an
    // older layout...); executar receives the preview flag.
    void ExecutarRelatorio(ui::TObject* Sender, const std::function<void(bool visualizar)>& executar);

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(ui::TCloseAction& Action);
    void FormKeyPress(char32_t& Key);
};

// The first open form of the class (or of a descendant) brought forward,
// with its selection reset; with none open, a new one owned by the
// application, shown non-modally. Menu items of report selections use it.
ui::TCustomForm* TrazerFormAberto(ui::TCustomForm* aberto);
template <class T>
T* AbrirFormulario() {
    if (T* aberto = ui::Screen().FindForm<T>())
        if (aberto->Visible()) return static_cast<T*>(TrazerFormAberto(aberto));
    T* form = new T(DonoFormsAplicacao());
    MostrarNovoForm(form);
    return form;
}

// The dot-matrix printer model the user chose (user INI section "Padrao",
// key "ModeloImp": 1 HP, 2 Grafico, 3 Rima, anything else Epson).
enum TModeloImpressoraTexto { mitEpson, mitHP, mitGrafico, mitRima };
TModeloImpressoraTexto ModeloImpressoraTexto();

}  // namespace quarv
