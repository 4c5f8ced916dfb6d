/*
 * Builds the modal dialog that generates a fiscal note from orders, returns, transfers, purchases,
 * documents, exchanges or deliveries, and hands the chosen values to TDMNotaFiscal. The
 * constructor creates the data modules, then the controls, then loads the settings and paints the
 * lists; the first showing puts the caller's origin into its selector. AplicarVisibilidade
 * recomputes what is shown and enabled from the kind, the model and the composing box. The vectors
 * of texts, processes and documents hold the data, and the grids are repainted from them. Gerar
 * validates, collects and generates, and saves the settings only after success.
 */
#include "business/purchases/filtroCompra.h"
#include "business/purchases/filtroCompras.h"
#include "business/purchases/filtroDevolucaoFornecedor.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"

#include <algorithm>
#include <functional>

#include "business/invoices/CFOPDados.h"
#include "business/invoices/NotaFiscalDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/invoices/windows/ProcessosDlg.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiroCombo.h"
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro.h"
#include "business/sales/FiltrosEntregaTroca.h"
#include "business/sales/UnitTransf.h"
#include "business/sales/filtroPedido.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "registers/CidadesDados.h"

namespace quarv {

namespace {

// The general section, read before the dialog's own section FSecao so that it supplies the
// defaults.
constexpr const char* SecaoNF = "NotaFiscal";
// Reading and saving both append "_Padrao" to this prefix, so the two sides must keep the same
// key.
constexpr const char* PrefixoObservacoes = "DadosAd_Observacoes";

// These two models always include services: AplicarVisibilidade ticks and locks the box for them,
// and gravarConfiguracoes then leaves the company's service options alone.
bool servico(const std::string& m) { return m == "3A" || m == "3R"; }

// Reads a text down the chain of INI sections, the last value found winning.
std::string lerCadeia(std::string valor, const std::string& chave, const std::string& secaoDialogo) {
    // The result of one read is the default of the next, so a missing key changes nothing. With
    // "1" coming in, no key in the general section and "3" in the dialog's section, the result is
    // "3".
    valor = GetIniFile().ReadString(SecaoNF, chave, valor);
    return GetIniFile().ReadString(secaoDialogo, chave, valor);
}

}  // namespace

// Pairs of title and code in the order the combo shows them. Model "55" gets the codes 0, 1, 2, 3,
// 5 and 9, and any other model just 1 and 5. The position of an entry therefore differs between
// models, and code that keeps a choice must go by the code, not by the index.
std::vector<std::pair<std::string, std::string>> PresencasGeracao(const std::string& Modelo) {
    const bool nfe = Modelo == "55";
    std::vector<std::pair<std::string, std::string>> r;
    if (nfe) r.emplace_back("(não se aplica)", "0");
    r.emplace_back("Presencial", "1");
    if (nfe) {
        r.emplace_back("Internet", "2");
        r.emplace_back("Teleatendimento", "3");
    }
    r.emplace_back("Presencial externa", "5");
    if (nfe) r.emplace_back("Outros", "9");
    return r;
}

// Steps a series up or down for the arrow keys. A number moves by one and stops at zero going
// down: "1" up gives "2", "0" down stays "0", and an empty series counts as "0", so up gives "1".
// Text that is no number yields one character next to its first one: "A" up gives "B".
std::string PassoSerie(const std::string& Serie, bool Subir) {
    const std::string s = Serie.empty() ? "0" : Serie;
    int n = 0;
    if (rtl::TryStrToInt(s, n)) return std::to_string(Subir ? n + 1 : std::max(0, n - 1));
    const unsigned char c = static_cast<unsigned char>(s[0]);
    return std::string(1, static_cast<char>(Subir ? c + 1 : c - 1));
}

// The order matters: montar hands FDMCFOP to the CFOP frame, lerConfiguracoes writes into controls
// that montar made, and PreencherGrades paints the vectors that lerConfiguracoes filled. A null
// BancoDados means the application's default database.
TdlgGerarNotaFiscal::TdlgGerarNotaFiscal(ui::TComponent* AOwner, int Numero, int TipoNF,
                                         db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()), FNumeroOrigem(Numero),
      FTipoOrigem(TipoNF) {
    // With the database name in the section, each database keeps its own last choices in the same
    // INI file.
    FSecao = "NotaFiscal_" + NomeBaseDados();
    FDMNotaFiscal = new TDMNotaFiscal(nullptr, FBancoDados);
    FDMCFOP = ui::New<TDMCFOP>(nullptr, FBancoDados, true);
    try {
        montar();
        lerConfiguracoes();
        PreencherGrades();
        AplicarVisibilidade();
    } catch (...) {
        // A destructor doesn't run for an object whose constructor throws, so the two modules are
        // freed here before the exception goes on.
        delete FDMNotaFiscal;
        FDMNotaFiscal = nullptr;
        ui::FreeAndNil(FDMCFOP);
        throw;
    }
    OnShow = [this](ui::TObject*) { FormShow(); };
}

// Both modules were created without an owner, so no form frees them and the dialog must.
TdlgGerarNotaFiscal::~TdlgGerarNotaFiscal() {
    delete FDMNotaFiscal;
    ui::Free(FDMCFOP);
}

// The code is the first two characters of the entry's caption, so the captions in ModelosGeracao
// must start with it. With nothing selected the result is empty, which matches no model test.
std::string TdlgGerarNotaFiscal::Modelo() const {
    const int i = cbModelo->ItemIndex();
    return i >= 0 ? rtl::Copy(cbModelo->Items()[i], 1, 2) : std::string();
}

// FCodigosPresenca runs parallel to the combo's entries, both being rebuilt together in
// AplicarVisibilidade. An index outside the vector gives an empty code.
std::string TdlgGerarNotaFiscal::CodigoPresenca() const {
    const int i = cbPresenca->ItemIndex();
    return i >= 0 && static_cast<size_t>(i) < FCodigosPresenca.size() ? FCodigosPresenca[static_cast<size_t>(i)]
                                                                       : std::string();
}

// Index 0 is "(automática)", and no selection counts as the same.
int TdlgGerarNotaFiscal::GetTipoOperacao() const { return std::max(0, cbTipoOperacao->ItemIndex()); }

// Creates the controls with fixed positions and connects their events. It reads no settings, and
// the presence combo stays empty until AplicarVisibilidade knows the model.
void TdlgGerarNotaFiscal::montar() {
    SetName("dlgGerarNotaFiscal");
    SetCaption("Gerar nota fiscal");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(608);
    KeyPreview = true;
    EnterAsTab = true;

    auto* cab = ui::Place<ui::TPanel>(this, "pnlCabecalho", 8, 8, 744, 270);
    cab->SetCaption("");
    cbTipoNF = ListaNota(*this, cab, "cbTipoNF", "Tipo de lançamento de origem:", {}, 8, 8, 200);
    // The position of an entry is the kind number used throughout the dialog, in the switches as
    // well as in the calls to FDMNotaFiscal. Reordering the names would change the meaning of
    // every case.
    for (const char* t : TiposNFOrigem) cbTipoNF->Items().Add(t);
    // Selected before the handler is attached, so this first choice can't reach TipoNFChange while
    // the controls it works on are still missing.
    cbTipoNF->SetItemIndex(0);
    cbTipoNF->OnChange = [this](ui::TObject*) { TipoNFChange(); };
    chkComporNF = MarcaNota(*this, cab, "chkComporNF", "Compor nota fiscal (vários pedidos em uma nota)", 216, 26, 330);
    chkComporNF->OnClick = [this](ui::TObject*) { AplicarVisibilidade(); };

    // The selectors of the kinds share one place.
    auto seletor = [&](ui::TFrame* f) {
        f->SetParent(cab);
        f->SetLeft(8);
        f->SetTop(52);
        return f;
    };
    framePedido = static_cast<TframeFiltroPedido*>(seletor(new TframeFiltroPedido(this)));
    framePedidos2 = static_cast<TframeFiltroPedidos2*>(seletor(new TframeFiltroPedidos2(this)));
    frameDocumento = static_cast<TframeFiltroDocumento*>(seletor(new TframeFiltroDocumento(this)));
    frameDocumentos = static_cast<TFrameFiltroDocumentos*>(seletor(new TFrameFiltroDocumentos(this)));
    frameDevolucao = new TFrameFiltroDevolucaoFornecedor(this);
    frameDevolucao->SetName("frameDevolucao");
    seletor(frameDevolucao);
    frameTransferencia = new TFrameFiltroTransferencia(this);
    frameTransferencia->SetName("frameTransferencia");
    seletor(frameTransferencia);
    frameCompra = new TFrameFiltroCompra(this);
    frameCompra->SetName("frameCompra");
    seletor(frameCompra);
    frameCompras = new TframeFiltroCompras(this);
    frameCompras->SetName("frameCompras");
    // The frame works directly on the dialog's vector. Origens later reads Compras, not the frame,
    // so the vector must stay the one the frame points to.
    frameCompras->Pedidos = &Compras;
    seletor(frameCompras);
    frameTroca = new TFrameFiltroTroca(this);
    seletor(frameTroca);
    frameEntrega = new TFrameFiltroEntrega(this);
    seletor(frameEntrega);

    cbModelo = ListaNota(*this, cab, "cbModelo", "Modelo:", {}, 280, 52, 270);
    for (const char* m : ModelosGeracao) cbModelo->Items().Add(m);
    cbModelo->OnChange = [this](ui::TObject*) { ModeloChange(); };
    edSerie = TextoNota(*this, cab, "edSerie", "Série:", 558, 52, 50);
    edSerie->SetMaxLength(4);
    edSerie->OnChange = [this](ui::TObject*) { SerieChange(); };
    edSerie->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_UP && k != ui::VK_DOWN) return;
        edSerie->SetText(PassoSerie(edSerie->Text(), k == ui::VK_UP));
        // A zeroed key counts as handled, so the arrow doesn't also move the caret.
        k = 0;
    };
    edNumero = NumeroNota(*this, cab, "edNumero", "Número:", 616, 52, 100);
    edNumero->SetDisplayFormat("0");
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_UP && k != ui::VK_DOWN) return;
        PassoNumero(k == ui::VK_UP);
        k = 0;
    };
    edDataEmissao = DataNota(*this, cab, "edDataEmissao", "Emissão", 280, 96);
    lbDataSaida = RotuloNota(*this, cab, "Saída", 378, 96, 80);
    edDataSaida = DataNota(*this, cab, "edDataSaida", "", 378, 112);
    edDataEmissao->DataDeDinheiro = edDataSaida->DataDeDinheiro = true;

    // The CFOP on a line of its own, under the others: its nature of
    // operation is a text of any length.
    frameCFOP = new TFrameFiltroCampoEstrangeiroCombo(this);
    frameCFOP->SetName("frameCFOP");
    frameCFOP->SetParent(cab);
    frameCFOP->SetBounds(8, 238, 728, 24);
    // The frame is 728 wide and the button starts 23 from its right edge, at 705. Taking 29 off
    // ends the combo at 699 and leaves a gap of 6 between the two.
    frameCFOP->cbDescricao->SetWidth(frameCFOP->Width() - frameCFOP->cbDescricao->Left() - 29);
    frameCFOP->btnPesquisar->SetLeft(frameCFOP->Width() - 23);
    frameCFOP->Inicializar("CFOP", FDMCFOP, "CFOP", "NATUREZA_OPERACAO", "0,000", ClasseFormDoMenu("CFOP1"));
    frameCFOP->SetOnAlterar([this](ui::TObject*) { CFOPChange(); });
    frameCFOP->SetOnCarregarItens([this](ui::TObject*) {
        // Giving the natures reloads the combo, which asks again.
        if (FCarregandoNaturezas) return;
        FCarregandoNaturezas = true;
        try {
            auto naturezas = TDMCFOP::Naturezas(frameCFOP->GetCodigo(), FBancoDados);
            // A null result leaves the combo's present items untouched.
            if (naturezas) frameCFOP->SetItems(*naturezas);
        } catch (...) {
            // The flag must also drop on failure, or the natures would not be loaded again while
            // the dialog lives.
            FCarregandoNaturezas = false;
            throw;
        }
        FCarregandoNaturezas = false;
    });

    lbDestinacao = RotuloNota(*this, cab, "Destinação", 476, 140, 120);
    // The index itself goes to GerarNotaFiscal, so the order of these texts carries meaning. The
    // same holds for the operation type and the freight below.
    cbDestinacao = ListaNota(*this, cab, "cbDestinacao", "", {"Consumidor Final", "Revenda", "Industrialização"}, 476,
                             156, 130);
    cbTipoOperacao = ListaNota(*this, cab, "cbTipoOperacao", "Tipo de operação",
                               {"(automática)", "Interna", "Interestadual", "Exterior"}, 614, 140, 122);
    // Left empty here because its entries depend on the model.
    cbPresenca = ListaNota(*this, cab, "cbPresenca", "Ind. de presença", {}, 476, 96, 150);
    cbFrete = ListaNota(*this, cab, "cbFrete", "Frete",
                        {"Terceiros", "Emitente", "Destinatário / Remetente", "Remetente - Transporte Próprio",
                         "Destinatário - Transporte Próprio", "(sem frete)"},
                        634, 96, 102);
    cbFrete->SetItemIndex(1);
    chkIncluirServicos = MarcaNota(*this, cab, "chkIncluirServicos", "Incluir serviços", 8, 208, 130);
    chkIncluirServicos->OnClick = [this](ui::TObject*) { AplicarVisibilidade(); };
    chkAgregarServicoEspecifico =
        MarcaNota(*this, cab, "chkAgregarServicoEspecifico", "Agregar serviço específico", 146, 208, 190);
    chkAtualizarParcelas = MarcaNota(*this, cab, "chkAtualizarParcelas", "Atualizar parcelas", 344, 208, 124);
    RotuloNota(*this, cab, "Local de Embarque", 476, 188, 130);
    edCidadeEmbarque = TextoNota(*this, cab, "edCidadeEmbarque", "", 476, 204, 180);
    // The city and state come only from the search in PesquisarLocalEmbarque, which keeps the pair
    // consistent; typing is blocked in both boxes.
    edCidadeEmbarque->SetReadOnly(true);
    edUFEmbarque = TextoNota(*this, cab, "edUFEmbarque", "", 660, 204, 36);
    edUFEmbarque->SetReadOnly(true);
    btnLocalEmbarque = ui::Place<ui::TButton>(cab, this, "btnLocalEmbarque", 700, 204, 30, 21, "...");
    btnLocalEmbarque->OnClick = [this](ui::TObject*) { PesquisarLocalEmbarque(); };
    for (ui::TEdit* e : {edCidadeEmbarque, edUFEmbarque})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            // F5 obeys the same condition as the button, which CFOPChange sets from the CFOP.
            if (k == ui::VK_F5 && btnLocalEmbarque->Enabled()) {
                k = 0;
                PesquisarLocalEmbarque();
            }
        };
    // The boarding boxes take the cities table's sizes.
    edCidadeEmbarque->SetMaxLength(40);
    edUFEmbarque->SetMaxLength(2);

    auto* dados = ui::Place<ui::TPanel>(this, "pnlDadosAdicionais", 8, 284, 744, 280);
    dados->SetCaption("");
    montarDadosAdicionais(dados);

    btnGerar = ui::Place<ui::TButton>(this, "btnGerar", 596, 574, 75, 25, "&Gerar");
    btnGerar->OnClick = [this](ui::TObject*) { Gerar(); };
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 677, 574, 75, 25, "&Cancelar");
    // Cancelling closes the dialog without passing through gravarConfiguracoes. A changed series
    // is the exception, as SerieChange stores it at once.
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
}

// Builds the tabs in the order they appear: checklist and texts, complementary information, the
// three document lists, and observations last. The lambdas shared by similar pages capture by
// reference because they run only in here, while the button handlers copy their indexes because
// they outlive the call.
void TdlgGerarNotaFiscal::montarDadosAdicionais(ui::TPanel* pai) {
    pcDadosAdicionais = ui::Place<ui::TPageControl>(pai, this, "pcDadosAdicionais", 4, 4, 736, 272);
    auto pagina = [this](const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetCaption(titulo);
        p->SetPageControl(pcDadosAdicionais);
        return p;
    };
    // "Dados adicionais": the checklist and the two texts.
    ui::TTabSheet* pDados = pagina("Dados adicionais");
    int y = 4;
    // The position of an item is its identity. It forms the setting key "DadosAd_0", "DadosAd_1"
    // and so on, selects the items that AplicarVisibilidade disables, and matches the list of
    // flags in Gerar. A new or moved item has to be followed in those places.
    for (const char* item : ItensDadosAdicionais) {
        chkDadosAdicionais.push_back(MarcaNota(*this, pDados, std::string("chkDadosAd_") +
                                                                  std::to_string(chkDadosAdicionais.size()),
                                               item, 4, y, 230));
        y += 22;
    }
    tsTextos = ui::Place<ui::TTabSet>(pDados, this, "tsTextos", 244, 4, 300, 21);
    tsTextos->Tabs().Add("De interesse do contribuinte");
    tsTextos->Tabs().Add("De interesse do fisco");
    tsTextos->TabsChanged();
    mmObservacoes = ui::Place<ui::TMemo>(pDados, this, "mmObservacoes", 244, 28, 480, 180);
    // Both memos occupy the same rectangle, and the tab decides which of them is visible.
    mmInfAdFisco = ui::Place<ui::TMemo>(pDados, this, "mmInfAdFisco", 244, 28, 480, 180);
    mmInfAdFisco->SetVisible(false);
    tsTextos->OnChange = [this](ui::TObject*) {
        mmObservacoes->SetVisible(tsTextos->TabIndex() == 0);
        mmInfAdFisco->SetVisible(tsTextos->TabIndex() == 1);
        // Importing appends to the taxpayer memo, so the button goes away with it.
        btnImportar->SetVisible(tsTextos->TabIndex() == 0);
    };
    MenuImportar = new ui::TPopupMenu(this);
    MenuImportar->SetName("MenuImportar");
    const char* itens[] = {"&Observações do pedido", "Observações do &cupom", "O&bservações do cadastro"};
    // The position in this menu is the Qual argument of ImportarObservacoes: 0 the origin's own
    // notes, 1 the coupon's, 2 the person's.
    for (int i = 0; i < 3; ++i) {
        auto* it = new ui::TMenuItem(this);
        it->SetCaption(itens[i]);
        it->OnClick = [this, i](ui::TObject*) { ImportarObservacoes(i); };
        MenuImportar->Items().Add(it);
    }
    btnImportar = ui::Place<ui::TButton>(pDados, this, "btnImportar", 244, 212, 90, 23, "Importar");
    btnImportar->OnClick = [this](ui::TObject*) { MenuImportar->Popup(0, 0); };

    // The two text pages.
    auto paginaTextos = [&](const char* titulo, int tipo, ui::TComboBox*& combo, ui::TCheckBox*& fixar,
                            ui::TStringGrid*& grade) {
        // Here tipo selects the vectors and controls, and is also the TIPO value stored in the
        // table TEXTOS: 0 for complementary information, 1 for fiscal observations. The controls
        // made are handed back through the reference parameters.
        ui::TTabSheet* p = pagina(titulo);
        combo = ListaNota(*this, p, tipo == 0 ? "cbInfComplementar" : "cbObsFiscal", "", {}, 4, 4, 300);
        fixar = MarcaNota(*this, p, tipo == 0 ? "chkFixarInfComplementar" : "chkFixarObsFiscal", "Fixar", 312, 6, 60);
        const char* nomes[] = {"btnAdicionar", "btnRemover", "btnNovo"};
        const char* textos[] = {"Adicionar", "Remover", "Novo"};
        for (int i = 0; i < 3; ++i) {
            auto* b = ui::Place<ui::TButton>(p, this, std::string(nomes[i]) + (tipo == 0 ? "Inf" : "Obs"), 380 + 84 * i,
                                             2, 80, 23, textos[i]);
            b->OnClick = [this, i, tipo](ui::TObject*) {
                if (i == 0) AdicionarTexto(tipo);
                else if (i == 1) RemoverTexto(tipo);
                else NovoTexto(tipo);
            };
        }
        grade = ui::Place<ui::TStringGrid>(p, this, tipo == 0 ? "grdInfComplementar" : "grdObsFiscal", 4, 32, 720, 200);
        grade->SetColCount(2);
        grade->SetCells(0, 0, "Título");
        grade->SetCells(1, 0, "Fixa");
        grade->SetColWidths(0, 600);
        grade->SetColWidths(1, 50);
        // Cells of a check column hold "1" or "0", as PreencherGrades writes them.
        grade->SetCheckColumn(1, true);
        preencherListaTextos(*combo, tipo);
    };
    paginaTextos("Informações complementares", 0, cbInfComplementar, chkFixarInfComplementar, grdInfComplementar);

    // The three document lists, each with its button bar.
    auto paginaLista = [&](const char* titulo, int lista, std::initializer_list<const char*> colunas) {
        // Here lista is 0 for processes, 1 for collection documents and 2 for fiscal documents,
        // the same numbers that NovoDocumento, AlterarDocumento and RemoverDocumento take.
        ui::TTabSheet* p = pagina(titulo);
        const char* nomes[] = {"Novo", "Alterar", "Remover"};
        for (int i = 0; i < 3; ++i) {
            auto* b = ui::Place<ui::TButton>(p, this, std::string("btn") + nomes[i] + std::to_string(lista), 4 + 84 * i, 2,
                                             80, 23, nomes[i]);
            b->OnClick = [this, i, lista](ui::TObject*) {
                if (i == 0) NovoDocumento(lista);
                else if (i == 1) AlterarDocumento(lista);
                else RemoverDocumento(lista);
            };
        }
        auto* g = ui::Place<ui::TStringGrid>(p, this,
                                             lista == 0   ? "grdProcessos"
                                             : lista == 1 ? "grdDocArrecadacao"
                                                          : "grdDocFiscais",
                                             4, 32, 720, 200);
        g->SetColCount(static_cast<int>(colunas.size()));
        int c = 0;
        for (const char* t : colunas) {
            g->SetCells(c, 0, t);
            // (The last column holds a check box.)
            g->SetColWidths(c, c + 1 == static_cast<int>(colunas.size()) ? 60 : 80);
            ++c;
        }
        // After the loop c equals the number of columns, so c - 1 is the last one, "Fixa".
        g->SetCheckColumn(c - 1, true);
        g->OnDblClick = [this, lista](ui::TObject*) { AlterarDocumento(lista); };
        return g;
    };
    grdProcessos = paginaLista("Processos", 0, {"Número", "Origem", "Fixa"});
    grdDocArrecadacao = paginaLista("Documentos de arrecadação", 1,
                                    {"Modelo", "UF", "Número", "Autenticação", "Valor R$", "Vencimento", "Pagamento",
                                     "Fixa"});
    grdDocFiscais = paginaLista("Documentos fiscais", 2,
                                {"Operação", "Emissão", "Código", "Modelo", "Série", "Subsérie", "Número", "Emissão",
                                 "Fixa"});
    paginaTextos("Observações", 1, cbObsFiscal, chkFixarObsFiscal, grdObsFiscal);
    pcDadosAdicionais->SetActivePageIndex(0);
}

// Loads the active texts of one type, sorted by title. Titles go to the combo and codes to a
// vector at the same position, which is how AdicionarTexto gets from the selected index to a code.
// The reload leaves nothing selected.
void TdlgGerarNotaFiscal::preencherListaTextos(ui::TComboBox& Combo, int Tipo) {
    std::vector<int>& codigos = Tipo == 0 ? FCodigosInfComplementar : FCodigosObsFiscal;
    codigos.clear();
    Combo.Items().Clear();
    ConsultarLinhas(
        "select CODIGO, TITULO from TEXTOS where TIPO = :TIPO and SITUACAO = 1 order by TITULO",
        [&](db::TIBSQL& q) { q.ParamByName("TIPO")->SetAsInteger(Tipo); },
        [&](db::TIBSQL& q) {
            codigos.push_back(q.Fields(0)->AsInteger());
            Combo.Items().Add(q.Fields(1)->AsString());
        },
        FBancoDados);
    Combo.SetItemIndex(-1);
}

// Looks a title up by code alone, without asking for an active text, so a fixed text that was
// deactivated later can still be listed although the combo no longer offers it. An unknown code
// raises an exception, which also stops PreencherGrades.
std::string TdlgGerarNotaFiscal::tituloTexto(int Tipo, int Codigo) {
    std::string titulo;
    bool achou = false;
    ConsultarLinhas(
        "select TITULO from TEXTOS where CODIGO = :CODIGO", [&](db::TIBSQL& q) {
            q.ParamByName("CODIGO")->SetAsInteger(Codigo);
        },
        [&](db::TIBSQL& q) {
            titulo = q.Fields(0)->AsString();
            achou = true;
        },
        FBancoDados);
    if (!achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string(Tipo == 0 ? "Informação complementar"
                                                                                         : "Observação fiscal"),
                                                                     std::to_string(Codigo)}));
    return titulo;
}

// ---- Settings ------------------------------------------------------------------------

void TdlgGerarNotaFiscal::lerOpcoesEmpresa(bool Criacao) {
    // These come from the stored configuration, not the INI file. AplicarVisibilidade must run
    // afterwards, since it may override the boxes for the model and kind.
    chkIncluirServicos->SetChecked(LerConfiguracaoBool("notafiscal.incluir_servicos", true, true, FBancoDados));
    // On creation with services included the box isn't read, as it has no meaning then and
    // AplicarVisibilidade would clear it. On a change of model it is read in any case.
    if (!Criacao || !chkIncluirServicos->Checked())
        chkAgregarServicoEspecifico->SetChecked(
            LerConfiguracaoBool("notafiscal.agregar_servico_especifico", false, true, FBancoDados));
    chkAtualizarParcelas->SetChecked(LerConfiguracaoBool("notafiscal.atualizar_parcelas", true, true, FBancoDados));
}

// Restores the last choices. The sources are read from general to specific: the general section of
// GetIniFile2, the general section of GetIniFile, then this database's section there, each
// overriding the one before. The fixed items are appended to the vectors without clearing them, so
// this is meant to run once, from the constructor.
void TdlgGerarNotaFiscal::lerConfiguracoes() {
    // Keeps ModeloChange and SerieChange quiet while the controls are filled; SerieChange would
    // otherwise write the series back to the INI file.
    FAjustando = true;
    for (size_t i = 0; i < chkDadosAdicionais.size(); ++i) {
        const std::string chave = "DadosAd_" + std::to_string(i);
        bool v = GetIniFile2().ReadBool(SecaoNF, chave, false);
        v = GetIniFile().ReadBool(SecaoNF, chave, v);
        chkDadosAdicionais[i]->SetChecked(GetIniFile().ReadBool(FSecao, chave, v));
    }
    int cfop = GetIniFile2().ReadInteger(SecaoNF, "CFOP", 0);
    cfop = GetIniFile().ReadInteger(SecaoNF, "CFOP", cfop);
    cfop = GetIniFile().ReadInteger(FSecao, "CFOP", cfop);
    // Zero means no CFOP was stored, and the frame is left as it is.
    if (cfop > 0) frameCFOP->SetCodigo(cfop);

    std::string modelo;
    LerConfiguracao("notafiscal.modelo", "55", true, modelo, FBancoDados);
    modelo = lerCadeia(modelo, "Modelo", FSecao);
    // The entry to fall back on when the stored model matches none in the list.
    cbModelo->SetItemIndex(4);
    for (int i = 0; i < cbModelo->Items().Count(); ++i)
        if (rtl::Copy(cbModelo->Items()[i], 1, 2) == modelo) cbModelo->SetItemIndex(i);
    std::string serie;
    LerConfiguracao("notafiscal.serie", "1", true, serie, FBancoDados);
    // The key contains the model, so the model has to be selected first. Each model thus remembers
    // a series of its own.
    edSerie->SetText(lerCadeia(serie, "Serie_" + Modelo(), FSecao));
    cbTipoOperacao->SetItemIndex(0);
    lerOpcoesEmpresa(true);

    // The taxpayer text named "Padrao".
    auto linhas = [&](rtl::TCustomIniFile& ini, const std::string& secao, std::vector<std::string>& atual) {
        const std::string base = std::string(PrefixoObservacoes) + "_Padrao";
        // The count key decides whether a section has a text at all. A stored count of 0 is a text
        // left empty on purpose and still replaces the one from a more general section, while a
        // missing key lets that one stand.
        if (!ini.ValueExists(secao, base + "_Linhas")) return;
        const int n = ini.ReadInteger(secao, base + "_Linhas", 0);
        // Sections replace the text as a whole; lines from two of them are never mixed.
        atual.clear();
        for (int i = 0; i < n; ++i) atual.push_back(ini.ReadString(secao, base + "_" + std::to_string(i), ""));
    };
    std::vector<std::string> texto;
    linhas(GetIniFile2(), SecaoNF, texto);
    linhas(GetIniFile(), SecaoNF, texto);
    linhas(GetIniFile(), FSecao, texto);
    mmObservacoes->Lines().Clear();
    for (const std::string& l : texto) mmObservacoes->Lines().Add(l);

    // The fixed items.
    rtl::TCustomIniFile& ini = GetIniFile();
    // Stored items are numbered from 1 up to the saved count. Codes that are zero or missing are
    // skipped.
    for (int n = 1, q = ini.ReadInteger(FSecao, "InfComplementar_QtdFixa", 0); n <= q; ++n)
        if (int c = ini.ReadInteger(FSecao, "InfComplementar_" + std::to_string(n), 0); c > 0) {
            // The codes and their fixed marks are two parallel vectors and must grow and shrink
            // together. What comes from the INI file is fixed by definition, since nothing else is
            // saved there.
            InfComplementares.push_back(c);
            InfComplementaresFixas.push_back(true);
        }
    for (int n = 1, q = ini.ReadInteger(FSecao, "ObsFiscal_QtdFixa", 0); n <= q; ++n)
        if (int c = ini.ReadInteger(FSecao, "ObsFiscal_" + std::to_string(n), 0); c > 0) {
            ObsFiscais.push_back(c);
            ObsFiscaisFixas.push_back(true);
        }
    for (int n = 1, q = ini.ReadInteger(FSecao, "Processo_QtdFixa", 0); n <= q; ++n) {
        const std::string k = "Processo_" + std::to_string(n);
        TProcesso p;
        p.Numero = ini.ReadString(FSecao, k + ".Numero", "");
        p.Origem = ini.ReadInteger(FSecao, k + ".Origem", 0);
        p.Fixa = true;
        Processos.push_back(p);
    }
    for (int n = 1, q = ini.ReadInteger(FSecao, "DocArrecadacao_QtdFixa", 0); n <= q; ++n) {
        const std::string k = "DocArrecadacao_" + std::to_string(n);
        TDocArrecadacao d;
        d.Modelo = ini.ReadInteger(FSecao, k + ".Modelo", 0);
        d.UF = ini.ReadString(FSecao, k + ".UF", "");
        d.Numero = ini.ReadString(FSecao, k + ".Numero", "");
        d.Autenticacao = ini.ReadString(FSecao, k + ".Autenticacao", "");
        d.Valor = rtl::Currency::FromDouble(ini.ReadFloat(FSecao, k + ".Valor", 0));
        // Zero stands for no date, here and in PreencherGrades, which shows it as an empty cell.
        d.DataVencimento = ini.ReadDate(FSecao, k + ".DataVencimento", 0);
        d.DataPagamento = ini.ReadDate(FSecao, k + ".DataPagamento", 0);
        d.Fixa = true;
        DocsArrecadacao.push_back(d);
    }
    for (int n = 1, q = ini.ReadInteger(FSecao, "DocFiscal_QtdFixa", 0); n <= q; ++n) {
        const std::string k = "DocFiscal_" + std::to_string(n);
        TDocFiscal d;
        d.TipoOperacao = ini.ReadInteger(FSecao, k + ".TipoOperacao", 1);
        d.Emissao = ini.ReadInteger(FSecao, k + ".Emissao", 0);
        d.Codigo = ini.ReadInteger(FSecao, k + ".Codigo", 0);
        d.Modelo = ini.ReadString(FSecao, k + ".Modelo", "");
        d.Serie = ini.ReadString(FSecao, k + ".Serie", "");
        d.Subserie = ini.ReadInteger(FSecao, k + ".Subserie", 0);
        d.Numero = ini.ReadString(FSecao, k + ".Numero", "");
        d.DataEmissao = ini.ReadDate(FSecao, k + ".DataEmissao", 0);
        d.Fixa = true;
        DocsFiscais.push_back(d);
    }
    FAjustando = false;
}

// Saves the choices of a successful generation, first to this database's INI section and then to
// the stored configuration. The general section is only ever read here, so shared defaults
// survive.
void TdlgGerarNotaFiscal::gravarConfiguracoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    for (size_t i = 0; i < chkDadosAdicionais.size(); ++i)
        ini.WriteBool(FSecao, "DadosAd_" + std::to_string(i), chkDadosAdicionais[i]->Checked());
    ini.WriteInteger(FSecao, "CFOP", frameCFOP->GetCodigo());
    ini.WriteString(FSecao, "Modelo", Modelo());
    ini.WriteString(FSecao, "Serie_" + Modelo(), edSerie->Text());
    const std::string base = std::string(PrefixoObservacoes) + "_Padrao";
    // If the text is now shorter, old line keys may remain in the section. They do no harm,
    // because reading stops at this count.
    ini.WriteInteger(FSecao, base + "_Linhas", mmObservacoes->Lines().Count());
    for (int i = 0; i < mmObservacoes->Lines().Count(); ++i)
        ini.WriteString(FSecao, base + "_" + std::to_string(i), mmObservacoes->Lines()[i]);

    // Saves the fixed codes with consecutive numbers, leaving no gaps for the unfixed ones. Codes
    // 10, 20 and 30 with the second not fixed become _1=10 and _2=30 with a count of 2, which is
    // the form lerConfiguracoes expects.
    auto fixos = [&](const char* nome, const std::vector<int>& codigos, const std::vector<bool>& fixas) {
        int n = 0;
        for (size_t i = 0; i < codigos.size(); ++i)
            if (fixas[i]) ini.WriteInteger(FSecao, std::string(nome) + "_" + std::to_string(++n), codigos[i]);
        ini.WriteInteger(FSecao, std::string(nome) + "_QtdFixa", n);
    };
    fixos("InfComplementar", InfComplementares, InfComplementaresFixas);
    fixos("ObsFiscal", ObsFiscais, ObsFiscaisFixas);
    int n = 0;
    for (const TProcesso& p : Processos) {
        // The number advances only for fixed entries, so the keys stay consecutive; the two
        // document lists below follow the same pattern.
        if (!p.Fixa) continue;
        const std::string k = "Processo_" + std::to_string(++n);
        ini.WriteString(FSecao, k + ".Numero", p.Numero);
        ini.WriteInteger(FSecao, k + ".Origem", p.Origem);
    }
    ini.WriteInteger(FSecao, "Processo_QtdFixa", n);
    n = 0;
    for (const TDocArrecadacao& d : DocsArrecadacao) {
        if (!d.Fixa) continue;
        const std::string k = "DocArrecadacao_" + std::to_string(++n);
        ini.WriteInteger(FSecao, k + ".Modelo", d.Modelo);
        ini.WriteString(FSecao, k + ".UF", d.UF);
        ini.WriteString(FSecao, k + ".Numero", d.Numero);
        ini.WriteString(FSecao, k + ".Autenticacao", d.Autenticacao);
        // Goes through a double, mirroring the FromDouble used when it is read.
        ini.WriteFloat(FSecao, k + ".Valor", d.Valor.ToDouble());
        ini.WriteDate(FSecao, k + ".DataVencimento", d.DataVencimento);
        ini.WriteDate(FSecao, k + ".DataPagamento", d.DataPagamento);
    }
    ini.WriteInteger(FSecao, "DocArrecadacao_QtdFixa", n);
    n = 0;
    for (const TDocFiscal& d : DocsFiscais) {
        if (!d.Fixa) continue;
        const std::string k = "DocFiscal_" + std::to_string(++n);
        ini.WriteInteger(FSecao, k + ".TipoOperacao", d.TipoOperacao);
        ini.WriteInteger(FSecao, k + ".Emissao", d.Emissao);
        ini.WriteInteger(FSecao, k + ".Codigo", d.Codigo);
        ini.WriteString(FSecao, k + ".Modelo", d.Modelo);
        ini.WriteString(FSecao, k + ".Serie", d.Serie);
        ini.WriteInteger(FSecao, k + ".Subserie", d.Subserie);
        ini.WriteString(FSecao, k + ".Numero", d.Numero);
        ini.WriteDate(FSecao, k + ".DataEmissao", d.DataEmissao);
    }
    ini.WriteInteger(FSecao, "DocFiscal_QtdFixa", n);
    ini.UpdateFile();

    const std::string m = Modelo();
    // For a service model the box was ticked by the dialog, not by the user, so saving it would
    // overwrite the company's real choice.
    if (!servico(m)) {
        GravarConfiguracao("notafiscal.incluir_servicos", TipoConfigBooleano,
                           rtl::Variant(chkIncluirServicos->Checked() ? 1 : 0), FBancoDados);
        // A disabled box was cleared by AplicarVisibilidade and says nothing about the user's
        // preference, so the stored value stays.
        if (chkAgregarServicoEspecifico->Enabled())
            GravarConfiguracao("notafiscal.agregar_servico_especifico", TipoConfigBooleano,
                               rtl::Variant(chkAgregarServicoEspecifico->Checked() ? 1 : 0), FBancoDados);
    }
    // With other models the box is hidden and forced off, which must not be stored as a choice.
    if (m == "55")
        GravarConfiguracao("notafiscal.atualizar_parcelas", TipoConfigBooleano,
                           rtl::Variant(chkAtualizarParcelas->Checked() ? 1 : 0), FBancoDados);
}

// ---- Showing and changes ---------------------------------------------------------------

void TdlgGerarNotaFiscal::FormShow() {
    // The work below belongs to the first showing. Repeating it would throw away what the user has
    // since selected.
    if (!FPrimeiraExibicao) return;
    FPrimeiraExibicao = false;
    FAjustando = true;
    // Keeps the caller's kind within the list, so -1 becomes 0 and 12 becomes 10. The guard around
    // it leaves a single, explicit call to TipoNFChange.
    cbTipoNF->SetItemIndex(std::clamp(FTipoOrigem, 0, 10));
    FAjustando = false;
    // Runs before the origin is filled in, so the selector for the kind is already the visible
    // one.
    TipoNFChange();
    chkComporNF->SetChecked(false);
    framePedidos2->Limpar();
    frameDocumentos->Limpar();
    Compras.clear();
    frameCompras->lbPedidos->Items().Clear();
    // A number of zero or less means the dialog was opened without an origin. Kind 8 has no case
    // because its documents are identified by text, not by a number.
    if (FNumeroOrigem > 0) {
        switch (cbTipoNF->ItemIndex()) {
        case 0: framePedido->SetNumero(FNumeroOrigem); break;
        case 1:
        case 2: frameDevolucao->SetNumero(FNumeroOrigem); break;
        case 3:
        case 4: frameTransferencia->SetNumero(FNumeroOrigem); break;
        case 5:
        case 6:
        case 7: frameCompra->SetNumero(FNumeroOrigem); break;
        case 9: frameTroca->SetNumero(FNumeroOrigem); break;
        case 10: frameEntrega->SetEntregaID(FNumeroOrigem); break;
        default: break;
        }
    }
    ProximoNumero();
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    edDataEmissao->SetData(hoje);
    edDataSaida->SetData(hoje);
    FTipoOrigem = 0;
    FNumeroOrigem = 0;
    if (cbTipoNF->CanFocus()) cbTipoNF->SetFocus();
}

// The next number also depends on the kind, so it is proposed again, replacing whatever was typed.
void TdlgGerarNotaFiscal::TipoNFChange() {
    if (FAjustando) return;
    AplicarVisibilidade();
    const int k = cbTipoNF->ItemIndex();
    chkComporNF->SetCaption(k == 8 ? "Compor nota fiscal (vários documentos em uma nota)"
                                   : "Compor nota fiscal (vários pedidos em uma nota)");
    ProximoNumero();
}

// Loads the series remembered for the new model, then the number that belongs to it. The options
// are read again before AplicarVisibilidade, because that method has the last word: it ticks or
// clears the boxes which the model doesn't leave open.
void TdlgGerarNotaFiscal::ModeloChange() {
    if (FAjustando) return;
    const std::string m = Modelo();
    std::string serie;
    LerConfiguracao("notafiscal.serie_" + m, "1", true, serie, FBancoDados);
    // Setting the series would otherwise start SerieChange, which would store it as if the user
    // had typed it.
    FAjustando = true;
    edSerie->SetText(lerCadeia(serie, "Serie_" + m, FSecao));
    FAjustando = false;
    ProximoNumero();
    lerOpcoesEmpresa(false);
    AplicarVisibilidade();
}

void TdlgGerarNotaFiscal::SerieChange() {
    if (FAjustando) return;
    // Stored as soon as it changes, under the current model, so it survives a cancelled dialog.
    GetIniFile().WriteString(FSecao, "Serie_" + Modelo(), edSerie->Text());
    GetIniFile().UpdateFile();
    ProximoNumero();
}

// Asks for the number of the present model, series and kind. These three must be set before the
// call, which is why the handlers make it after their own changes.
void TdlgGerarNotaFiscal::ProximoNumero() {
    const int n = FDMNotaFiscal->LerConfiguracaoNumero(Modelo(), edSerie->Text(), std::max(0, cbTipoNF->ItemIndex()));
    edNumero->SetValor(n, false);
}

// Going down stops at 1: from 5 it gives 4, and from 1 it stays at 1.
void TdlgGerarNotaFiscal::PassoNumero(bool Subir) {
    const int64_t n = edNumero->Valor();
    edNumero->SetValor(Subir ? n + 1 : std::max<int64_t>(1, n - 1));
}

// Derives the state of the controls from the kind, the model and the composing box, so it can be
// called after any change. For each kind from 0 to 10 exactly one selector is visible: 0 orders, 1
// and 2 supplier returns, 3 and 4 transfers, 5 to 7 purchases, 8 documents, 9 exchanges, 10
// deliveries. The steps depend on each other, and a box is settled before others are computed from
// it.
void TdlgGerarNotaFiscal::AplicarVisibilidade() {
    const int k = std::max(0, cbTipoNF->ItemIndex());
    const std::string m = Modelo();
    // Only these kinds have a second selector that takes several origins.
    const bool compoe = k == 0 || (k >= 5 && k <= 8);
    chkComporNF->SetEnabled(compoe);
    // Cleared before compor is read, so a tick left from another kind can't hide the single
    // selector.
    if (!compoe) chkComporNF->SetChecked(false);
    const bool compor = chkComporNF->Checked();
    framePedido->SetVisible(k == 0 && !compor);
    framePedidos2->SetVisible(k == 0 && compor);
    frameDocumento->SetVisible(k == 8 && !compor);
    frameDocumentos->SetVisible(k == 8 && compor);
    frameDevolucao->SetVisible(k == 1 || k == 2);
    frameTransferencia->SetVisible(k == 3 || k == 4);
    frameCompra->SetVisible(k >= 5 && k <= 7 && !compor);
    frameCompras->SetVisible(k >= 5 && k <= 7 && compor);
    frameTroca->SetVisible(k == 9);
    frameEntrega->SetVisible(k == 10);
    lbDataSaida->SetCaption((k >= 5 && k <= 7) || k == 9 ? "Entrada" : "Saída");
    const bool destinacao = k <= 3 || k == 10;
    lbDestinacao->SetVisible(destinacao);
    cbDestinacao->SetVisible(destinacao);

    chkIncluirServicos->SetEnabled(!servico(m));
    if (servico(m)) chkIncluirServicos->SetChecked(true);
    // Adding the specific service makes sense only while services are left out and the user is
    // free to choose that. Enabled and Checked are read here after the lines above have settled
    // them for the model.
    const bool agregar = k != 8 && chkIncluirServicos->Enabled() && !chkIncluirServicos->Checked();
    chkAgregarServicoEspecifico->SetEnabled(agregar);
    if (!agregar) chkAgregarServicoEspecifico->SetChecked(false);
    chkAtualizarParcelas->SetVisible(m == "55");
    if (m != "55") chkAtualizarParcelas->SetChecked(false);
    // These are the control number, the seller's name and the biller's name, offered only for
    // orders. The ticks stay in place while disabled; Gerar ignores them.
    for (int i : {1, 3, 4}) chkDadosAdicionais[static_cast<size_t>(i)]->SetEnabled(k == 0);

    // The presence entries of the model; the code chosen before stays when
    // still offered, else "Presencial".
    const int antes = cbPresenca->ItemIndex();
    // Remembers the code, since the index moves when the list is rebuilt: "Presencial" is entry 1
    // for model "55" but entry 0 for the others. Changing from "55" with "Internet" chosen finds
    // no code "2" in the new list and falls back to "Presencial".
    const std::string codigoAntes =
        antes >= 0 && static_cast<size_t>(antes) < FCodigosPresenca.size() ? FCodigosPresenca[static_cast<size_t>(antes)]
                                                                          : std::string("1");
    cbPresenca->Items().Clear();
    FCodigosPresenca.clear();
    int escolhida = -1, presencial = 0;
    for (const auto& [titulo, codigo] : PresencasGeracao(m)) {
        if (codigo == codigoAntes) escolhida = cbPresenca->Items().Count();
        if (codigo == "1") presencial = cbPresenca->Items().Count();
        cbPresenca->Items().Add(titulo);
        FCodigosPresenca.push_back(codigo);
    }
    if (escolhida < 0) escolhida = presencial;
    cbPresenca->SetItemIndex(escolhida);
    CFOPChange();
}

// CFOP codes from 7000 up are exits to other countries, which need a boarding place. So 5102
// leaves the button disabled and 7101 enables it.
void TdlgGerarNotaFiscal::CFOPChange() { btnLocalEmbarque->SetEnabled(frameCFOP->GetCodigo() >= 7000); }

void TdlgGerarNotaFiscal::PesquisarLocalEmbarque() {
    if (!btnLocalEmbarque->Enabled()) return;
    TDMCidades* cidades = ui::New<TDMCidades>(nullptr, FBancoDados, true);
    // Frees the module on every way out, whether the search is cancelled, succeeds or throws.
    struct Liberar {
        TDMCidades* c;
        ~Liberar() { ui::Free(c); }
    } liberar{cidades};
    // Without a choice the boxes keep the place they had.
    if (!cidades->Pesquisar()) return;
    edCidadeEmbarque->SetText(cidades->TabelaPrincipal.FieldByName("CIDADE")->AsString());
    edUFEmbarque->SetText(cidades->TabelaPrincipal.FieldByName("UF")->AsString());
}

// ---- Lists ----------------------------------------------------------------------------------

void TdlgGerarNotaFiscal::PreencherGrades() {
    // Repaints all the lists from the vectors. Entry i stands in row i + 1 below the headings,
    // which the editing and removing methods undo by subtracting one. At least two rows are kept,
    // so an empty list still shows one blank line.
    auto textos = [&](ui::TStringGrid& g, int tipo, const std::vector<int>& codigos, const std::vector<bool>& fixas) {
        g.SetRowCount(std::max<int>(2, static_cast<int>(codigos.size()) + 1));
        g.ClearBody();
        g.SetRowCount(std::max<int>(2, static_cast<int>(codigos.size()) + 1));
        for (size_t i = 0; i < codigos.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            // The vectors hold codes only, so the title is queried for each row and reflects the
            // text as it is now.
            g.SetCells(0, r, tituloTexto(tipo, codigos[i]));
            g.SetCells(1, r, fixas[i] ? "1" : "0");
        }
    };
    textos(*grdInfComplementar, 0, InfComplementares, InfComplementaresFixas);
    textos(*grdObsFiscal, 1, ObsFiscais, ObsFiscaisFixas);
    auto linhas = [](ui::TStringGrid& g, size_t n) {
        g.ClearBody();
        g.SetRowCount(std::max<int>(2, static_cast<int>(n) + 1));
    };
    linhas(*grdProcessos, Processos.size());
    for (size_t i = 0; i < Processos.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        grdProcessos->SetCells(0, r, Processos[i].Numero);
        grdProcessos->SetCells(1, r, NomeDaTabela(NomesOrigemProcesso, Processos[i].Origem));
        grdProcessos->SetCells(2, r, Processos[i].Fixa ? "1" : "0");
    }
    auto data = [](rtl::TDateTime d) { return d > 0 ? rtl::DateToStr(d) : std::string(); };
    linhas(*grdDocArrecadacao, DocsArrecadacao.size());
    for (size_t i = 0; i < DocsArrecadacao.size(); ++i) {
        const TDocArrecadacao& d = DocsArrecadacao[i];
        const int r = static_cast<int>(i) + 1;
        // The values follow the order of the headings given in montarDadosAdicionais; the eight
        // cells written must match the eight columns there.
        const std::string valores[] = {NomeDaTabela(NomesModeloDA, d.Modelo), d.UF, d.Numero, d.Autenticacao,
                                       rtl::FormatCurr(",0.00", d.Valor), data(d.DataVencimento),
                                       data(d.DataPagamento), d.Fixa ? "1" : "0"};
        for (int c = 0; c < 8; ++c) grdDocArrecadacao->SetCells(c, r, valores[c]);
    }
    linhas(*grdDocFiscais, DocsFiscais.size());
    for (size_t i = 0; i < DocsFiscais.size(); ++i) {
        const TDocFiscal& d = DocsFiscais[i];
        const int r = static_cast<int>(i) + 1;
        // Nine values for nine columns, again in heading order. A code or subseries of zero is
        // shown as an empty cell.
        const std::string valores[] = {NomeDaTabela(NomesOperacaoDF, d.TipoOperacao),
                                       NomeDaTabela(NomesEmissaoDF, d.Emissao),
                                       d.Codigo > 0 ? std::to_string(d.Codigo) : std::string(),
                                       d.Modelo,
                                       d.Serie,
                                       d.Subserie > 0 ? std::to_string(d.Subserie) : std::string(),
                                       d.Numero,
                                       data(d.DataEmissao),
                                       d.Fixa ? "1" : "0"};
        for (int c = 0; c < 9; ++c) grdDocFiscais->SetCells(c, r, valores[c]);
    }
}

namespace {

// The dialog of an entry, modal; true on OK.
template <class Dlg, class T>
bool editar(ui::TComponent* dono, T& entrada) {
    // The dialog receives the entry itself and writes the user's input into it, so callers need
    // only the result to know whether to keep a new one.
    auto* d = ui::New<Dlg>(dono, entrada);
    const bool ok = d->ShowModal() == ui::mrOk;
    ui::Free(d);
    return ok;
}

template <class Dlg, class T>
void novo(ui::TComponent* dono, std::vector<T>& lista) {
    T entrada;
    // A new entry joins the list only when its dialog is confirmed.
    if (editar<Dlg>(dono, entrada)) lista.push_back(entrada);
}

}  // namespace

void TdlgGerarNotaFiscal::NovoDocumento(int Lista) {
    if (Lista == 0) novo<TdlgProcesso>(this, Processos);
    else if (Lista == 1) novo<TdlgDA>(this, DocsArrecadacao);
    else novo<TdlgDF>(this, DocsFiscais);
    PreencherGrades();
}

void TdlgGerarNotaFiscal::AlterarDocumento(int Lista) {
    ui::TStringGrid* g = Lista == 0 ? grdProcessos : Lista == 1 ? grdDocArrecadacao : grdDocFiscais;
    // The heading row gives -1, which as an unsigned value is larger than any list, and the blank
    // row of an empty list gives 0 with a size of 0. Both fail the comparisons below, so nothing
    // is opened.
    const size_t i = static_cast<size_t>(g->Row() - 1);
    if (Lista == 0 && i < Processos.size()) editar<TdlgProcesso>(this, Processos[i]);
    else if (Lista == 1 && i < DocsArrecadacao.size()) editar<TdlgDA>(this, DocsArrecadacao[i]);
    else if (Lista == 2 && i < DocsFiscais.size()) editar<TdlgDF>(this, DocsFiscais[i]);
    // Repainted whatever the dialog's result; with nothing changed the grid simply gets the same
    // contents.
    PreencherGrades();
}

void TdlgGerarNotaFiscal::RemoverDocumento(int Lista) {
    ui::TStringGrid* g = Lista == 0 ? grdProcessos : Lista == 1 ? grdDocArrecadacao : grdDocFiscais;
    const size_t i = static_cast<size_t>(g->Row() - 1);
    // Takes any of the three vectors and applies the same bounds test as AlterarDocumento, so a
    // heading or blank row removes nothing.
    auto remover = [i](auto& v) {
        if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    };
    if (Lista == 0) remover(Processos);
    else if (Lista == 1) remover(DocsArrecadacao);
    else remover(DocsFiscais);
    PreencherGrades();
}

// Moves the text selected in the combo into the list for the note. Without a selection, or with a
// code that isn't positive, nothing happens. Repeats aren't checked, so adding the same text twice
// gives two rows.
void TdlgGerarNotaFiscal::AdicionarTexto(int Tipo) {
    ui::TComboBox* combo = Tipo == 0 ? cbInfComplementar : cbObsFiscal;
    const std::vector<int>& codigos = Tipo == 0 ? FCodigosInfComplementar : FCodigosObsFiscal;
    const int i = combo->ItemIndex();
    if (i < 0 || static_cast<size_t>(i) >= codigos.size() || codigos[static_cast<size_t>(i)] <= 0) return;
    // Whether the text is kept for later notes is taken from the box at the moment of adding.
    const bool fixa = (Tipo == 0 ? chkFixarInfComplementar : chkFixarObsFiscal)->Checked();
    (Tipo == 0 ? InfComplementares : ObsFiscais).push_back(codigos[static_cast<size_t>(i)]);
    (Tipo == 0 ? InfComplementaresFixas : ObsFiscaisFixas).push_back(fixa);
    PreencherGrades();
}

void TdlgGerarNotaFiscal::RemoverTexto(int Tipo) {
    ui::TStringGrid* g = Tipo == 0 ? grdInfComplementar : grdObsFiscal;
    std::vector<int>& codigos = Tipo == 0 ? InfComplementares : ObsFiscais;
    std::vector<bool>& fixas = Tipo == 0 ? InfComplementaresFixas : ObsFiscaisFixas;
    const size_t i = static_cast<size_t>(g->Row() - 1);
    // Covers the heading row, whose -1 turns into a huge unsigned number, as well as the blank
    // row.
    if (i >= codigos.size()) return;
    codigos.erase(codigos.begin() + static_cast<std::ptrdiff_t>(i));
    // The same position must go from both vectors, or the later marks would belong to the wrong
    // texts.
    fixas.erase(fixas.begin() + static_cast<std::ptrdiff_t>(i));
    PreencherGrades();
}

// Opens the register of texts on a new record so the user can add one without leaving the dialog.
// The combo is reloaded afterwards however the form was closed, and the new text still has to be
// chosen and added.
void TdlgGerarNotaFiscal::NovoTexto(int Tipo) {
    const TTela* tela = ClasseFormDoMenu("Textos1");
    if (!tela || !tela->Criar) {
        ui::MessageDlg(MsgTelaIndisponivel, ui::mtInformation, ui::mbOK);
        return;
    }
    ui::TCustomForm* f = CriarTela(*tela);
    // Only a register form with a data module can start on a new record with the type filled in;
    // any other form is just shown.
    if (auto* cadastro = dynamic_cast<TFormMCadastro*>(f); cadastro && cadastro->GetDM()) {
        cadastro->GetDM()->Novo();
        if (db::TField* t = cadastro->GetDM()->TabelaPrincipal.FindField("TIPO")) t->SetAsInteger(Tipo);
    }
    f->ShowModal();
    ui::Free(f);
    preencherListaTextos(Tipo == 0 ? *cbInfComplementar : *cbObsFiscal, Tipo);
}

// ---- Observations import --------------------------------------------------------------------

int TdlgGerarNotaFiscal::numeroOrigem() {
    // Gives the single origin number of the present kind, and zero while several are being
    // composed, which callers treat as nothing to use. Kind 8 ends in the exception, as its
    // documents have no such number; Origens handles that kind itself before getting here.
    switch (std::max(0, cbTipoNF->ItemIndex())) {
    case 0: return chkComporNF->Checked() ? 0 : framePedido->GetNumeroValidado();
    case 1:
    case 2: return frameDevolucao->GetNumero();
    case 3:
    case 4: return frameTransferencia->GetNumero();
    case 5:
    case 6:
    case 7: return chkComporNF->Checked() ? 0 : frameCompra->GetNumero();
    case 9: return frameTroca->GetNumero();
    case 10: return frameEntrega->GetEntregaID();
    default: throw rtl::Exception("Tipo de Nota Fiscal inválido");
    }
}

// Appends notes from a stored record to the taxpayer memo, keeping what is already there. It needs
// one single origin, so with no number or while composing it does nothing.
void TdlgGerarNotaFiscal::ImportarObservacoes(int Qual) {
    const int tipo = std::max(0, cbTipoNF->ItemIndex());
    const int numero = numeroOrigem();
    if (numero <= 0) return;
    const TTipoNotaFiscal& t = TipoNotaFiscal(tipo);
    // The table and column names come from the fixed table of kinds.
    std::string sql;
    if (Qual == 0) sql = std::string("select OBSERVACOES from ") + t.TabelaObs + " where NUMERO = :NUMERO";
    else if (Qual == 1) {
        // Coupon notes exist only for orders, which are kind 0.
        if (tipo != 0) return;
        sql = "select OBS_CUPOM from VENDAS where NUMERO = :NUMERO";
    } else {
        // Goes from the origin's record to the person it names and takes the notes of that
        // person's register entry. The column naming the person differs by kind.
        sql = std::string("select p.OBSERVACOES from ") + t.TabelaObs + " o join PESSOAS p on p.CODIGO = o." +
              t.ColunaPessoa + " where o.NUMERO = :NUMERO";
    }
    ConsultarLinhas(
        sql, [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
        [&](db::TIBSQL& q) {
            rtl::TStringList linhas;
            // The string list splits the stored text at its line breaks, so the memo gets one
            // entry for each line.
            linhas.SetText(q.Fields(0)->AsString());
            for (int i = 0; i < linhas.Count(); ++i) mmObservacoes->Lines().Add(linhas[i]);
        },
        FBancoDados);
}

// ---- Generation ----------------------------------------------------------------------------------

std::vector<std::string> TdlgGerarNotaFiscal::Origens() {
    // Collects the chosen origins as texts, the form GerarNotaFiscal takes for every kind. Nothing
    // chosen gives an empty list, because um drops numbers that aren't positive.
    const int k = std::max(0, cbTipoNF->ItemIndex());
    std::vector<std::string> r;
    auto um = [&](int n) {
        if (n > 0) r.push_back(std::to_string(n));
    };
    switch (k) {
    case 0:
        // Composed orders are padded to seven digits, so 123 becomes "0000123"; a single order is
        // passed without padding.
        if (chkComporNF->Checked())
            for (int p : framePedidos2->Pedidos) r.push_back(rtl::Format("%7.7d", {p}));
        else
            um(framePedido->GetNumeroValidado());
        break;
    case 5:
    case 6:
    case 7:
        if (chkComporNF->Checked())
            for (int p : Compras) r.push_back(std::to_string(p));
        else
            um(numeroOrigem());
        break;
    case 8:
        if (chkComporNF->Checked()) r = frameDocumentos->Documentos;
        else if (!frameDocumento->GetNumDoc().empty()) r.push_back(frameDocumento->GetNumDoc());
        break;
    default: um(numeroOrigem()); break;
    }
    return r;
}

void TdlgGerarNotaFiscal::habilitar(bool Sim) {
    SetEnabled(Sim);
    btnGerar->SetEnabled(Sim);
    btnCancelar->SetEnabled(Sim);
}

// Checks the dates and the number, locks the dialog, collects the origins and options, and
// generates. Every failure on the way returns with the dialog still open and the input intact, so
// the user can correct it and try again.
void TdlgGerarNotaFiscal::Gerar() {
    const std::string modelo = Modelo();
    const std::string serie = edSerie->Text();
    const int numero = static_cast<int>(edNumero->Valor());
    // The issue date is required; the exit date may be left empty, not
    // typed wrong.
    rtl::TDateTime emissao = 0, saida = 0;
    if (!edDataEmissao->TentarData(emissao)) {
        ui::MessageDlg("Data de emissão inválida", ui::mtError, ui::mbOK);
        return;
    }
    if (!edDataSaida->Vazia() && !edDataSaida->TentarData(saida)) {
        ui::MessageDlg("Data de saída inválida", ui::mtError, ui::mbOK);
        return;
    }
    // Runs while the dialog is still enabled; a refusal simply ends the attempt.
    if (!FDMNotaFiscal->VerificarUltimoNumero(modelo, serie, numero, 0)) return;
    habilitar(false);
    // Enables the dialog again on every exit below, including the error returns. Without it a
    // failed generation would leave a window that can't be used or closed.
    struct Reabilitar {
        TdlgGerarNotaFiscal* d;
        ~Reabilitar() { d->habilitar(true); }
    } reabilitar{this};
    // The order selector's refusal is shown as it is.
    std::vector<std::string> origens;
    // Kept apart from the generation below, so this message appears without the heading used for
    // generation errors.
    try {
        origens = Origens();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    TDadosAdicionais dados;
    // The pointers follow the order of ItensDadosAdicionais, so item 0 sets NumeroPedido and item
    // 7 SuframaEmitente. The loop bound of 8 must grow with both lists.
    bool* marcas[] = {&dados.NumeroPedido,         &dados.NumeroControle, &dados.NomeFantasiaDestinatario,
                      &dados.NomeVendedor,         &dados.NomeFaturador,  &dados.TotalizarTributacoes,
                      &dados.SuframaDestinatario,  &dados.SuframaEmitente};
    // A tick on a disabled item doesn't count. It may be left from another kind or from the stored
    // settings.
    for (size_t i = 0; i < 8; ++i) *marcas[i] = chkDadosAdicionais[i]->Checked() && chkDadosAdicionais[i]->Enabled();
    // Text made only of blanks counts as none. Otherwise the lines are taken as they are and the
    // breaks at the end removed, so "Frete pago" followed by two empty lines is passed as "Frete
    // pago".
    dados.Observacoes = rtl::Trim(mmObservacoes->Text()).empty() ? std::string() : mmObservacoes->Lines().Text();
    while (!dados.Observacoes.empty() && (dados.Observacoes.back() == '\n' || dados.Observacoes.back() == '\r'))
        dados.Observacoes.pop_back();
    dados.InfAdFisco = rtl::Trim(mmInfAdFisco->Text());
    // Fixed and unfixed entries alike go into the note; the mark matters only when the settings
    // are saved.
    dados.Processos = Processos;
    dados.DocsArrecadacao = DocsArrecadacao;
    dados.DocsFiscais = DocsFiscais;
    for (int c : InfComplementares)
        if (c > 0) dados.InfComplementares.push_back(c);
    for (int c : ObsFiscais)
        if (c > 0) dados.ObsFiscais.push_back(c);
    TOpcoesNotaFiscal opcoes;
    opcoes.IncluirServicos = chkIncluirServicos->Checked();
    opcoes.AgregarServicoEspecifico = chkAgregarServicoEspecifico->Checked();
    opcoes.AtualizarParcelas = chkAtualizarParcelas->Checked();
    opcoes.CidadeEmbarque = edCidadeEmbarque->Text();
    opcoes.UFEmbarque = edUFEmbarque->Text();
    // Used when no entry is selected, and the same as the code of "Presencial".
    int presenca = 1;
    if (cbPresenca->ItemIndex() >= 0) {
        bool ok = false;
        presenca = static_cast<int>(
            StrParaPresencaComprador(ok, FCodigosPresenca[static_cast<size_t>(cbPresenca->ItemIndex())]));
    }
    try {
        // The result is kept in FIdNotaFiscal. An exit date left empty goes in as zero.
        FIdNotaFiscal = FDMNotaFiscal->GerarNotaFiscal(
            modelo, serie, std::max(0, cbTipoNF->ItemIndex()), frameCFOP->GetCodigo(), frameCFOP->Descricao(), origens,
            numero, std::max(0, cbDestinacao->ItemIndex()), GetTipoOperacao(), presenca,
            std::max(0, cbFrete->ItemIndex()), 0, emissao, saida, dados, opcoes);
    } catch (const std::exception& e) {
        ui::MessageDlg(rtl::Format("Erro na geração da nota fiscal.\r\rMensagem: %s", {std::string(e.what())}),
                       ui::mtError, ui::mbOK);
        return;
    }
    // Reached only after a successful generation, so choices from a failed attempt don't become
    // the next defaults.
    gravarConfiguracoes();
    // Ends the modal loop and tells the caller that a note was generated.
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
