#include "ore/EntradaVovozez.h"

#include <cmath>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "ore/EntradaVovozezDados.h"
#include "framework/UnitMSelecRel.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListaMinerio.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

using rtl::Currency;

struct TFormEntradaVovozez::TCampo {
    std::string coluna;
    ui::TEdit* edit = nullptr;
    bool editavel = false;
    bool calculado = false;   // editable only while "Calcular" is clear
    std::function<std::string(const TLote&)> ler;
    std::function<void(TLote&, const std::string&)> gravar;
};

TFormEntradaVovozez::TFormEntradaVovozez(ui::TComponent* AOwner)
    : ui::TForm(AOwner), dm_(std::make_unique<TDMEntradaVovozez>()) {
    SetName("FormEntradaVovozez");
    SetCaption("Entrada de Minério");
    SetClientWidth(792);
    SetClientHeight(676);
    KeyPreview = true;
    dm_->CodigoUsuario = Usuario.Codigo;

    lista_ = ui::New<TDMListaMinerio>(this, "ENTRADA",
                                      std::vector<TColunaLista>{{"ID", "i", "ID", "00000"},
                                                                {"NUMERO_LOTE", "i", "Lote nº", "00000"},
                                                                {"DATA", "d", "Data"},
                                                                {"NOME_COOPERADO", "s120", "Nome do Cooperado"},
                                                                {"SITUACAO", "i", "Situação"},
                                                                {"VALOR_LOTE", "n2", "Valor do Lote R$", ",0.00"},
                                                                {"DATA_FATURAMENTO", "d", "Data de Faturamento"},
                                                                {"NUMPEDIDO", "i", "Entrada nº", "0000000"}},
                                      "T.SITUACAO > 0", "T.NUMERO_LOTE desc, T.ID desc");
    // The search window shows each lot in the colour of its situation.
    lista_->AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clRed, "A Faturar");
    lista_->AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(3), ui::clGreen, "Reservado");
    lista_->AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(4), ui::clGray, "Embarcado");
    lista_->AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(5), ui::clPurple, "Estornado");
    grdEntradas = GradeRegistros(this, "grdEntradas", 8, 8, 682, 150,
                          {{"ID", 60}, {"Lote nº", 70}, {"Data", 90}, {"Cooperado", 206}, {"Situação", 110},
                           {"Valor do Lote R$", 130}},
                          *dm_, ids_, [this] { Mostrar(); });
    botoesLista_ = BotoesLista(this, 700, 8, *lista_, [this] { Listar(); });

    using L = TLote;
    auto d = [](double L::*m, const char* mascara = "#,##0.00##") {
        return std::function<std::string(const TLote&)>([m, mascara](const TLote& l) { return TextoNumero(l.*m, mascara); });
    };
    auto gd = [](double L::*m, const char* nome) {
        return std::function<void(TLote&, const std::string&)>(
            [m, nome](TLote& l, const std::string& t) { l.*m = NumeroDigitado(t, nome); });
    };
    auto c = [](Currency L::*m) {
        return std::function<std::string(const TLote&)>([m](const TLote& l) { return TextoMoeda(l.*m); });
    };
    auto gc = [](Currency L::*m, const char* nome) {
        return std::function<void(TLote&, const std::string&)>(
            [m, nome](TLote& l, const std::string& t) { l.*m = Currency::FromDouble(NumeroDigitado(t, nome)); });
    };
    struct TDef {
        const char* coluna;
        const char* rotulo;
        int x, y, w;
        bool editavel, calculado;
        std::function<std::string(const TLote&)> ler;
        std::function<void(TLote&, const std::string&)> gravar;
    };
    const std::vector<TDef> defs = {
        {"ID", "ID", 8, 166, 60, false, false, [](const L& l) { return rtl::Format("%5.5d", {l.ID}); }, {}},
        {"NUMERO_LOTE", "Lote nº", 76, 166, 60, false, false,
         [](const L& l) { return rtl::Format("%5.5d", {l.NumeroLote}); }, {}},
        {"DATA", "Data", 144, 166, 84, false, false, [](const L& l) { return TextoData(l.Data); }, {}},
        {"NUMPEDIDO", "Entrada nº", 236, 166, 84, false, false,
         [](const L& l) { return l.NumPedido ? rtl::Format("%7.7d", {l.NumPedido}) : std::string(); }, {}},
        {"COOPERADO", "Cooperado", 328, 166, 60, false, false,
         [](const L& l) { return rtl::Format("%5.5d", {l.Cooperado}); }, {}},
        {"NOME_COOPERADO", "Nome do cooperado", 392, 166, 250, false, false,
         [](const L& l) { return l.NomeCooperado; }, {}},
        {"PRODUTO", "Produto", 650, 166, 134, false, false, [](const L& l) { return l.Produto; }, {}},
        {"VALOR_LME", "LME", 8, 210, 96, true, false, d(&L::ValorLME, "#,##0.00"), gd(&L::ValorLME, "LME")},
        {"VALOR_DOLAR", "US$", 112, 210, 78, true, false, d(&L::ValorDolar, "#,##0.0000"),
         gd(&L::ValorDolar, "US$")},
        {"PERC_LME_BASE", "% LME Base", 198, 210, 76, true, false, d(&L::PercLMEBase),
         gd(&L::PercLMEBase, "% LME Base")},
        {"PERC_LME_MULTA", "% Multa", 282, 210, 64, true, false, d(&L::PercLMEMulta), gd(&L::PercLMEMulta, "% Multa")},
        {"PERC_LME_TAXA", "% Taxa", 354, 210, 64, true, false, d(&L::PercLMETaxa), gd(&L::PercLMETaxa, "% Taxa")},
        {"PERC_LME", "% LME Líq.", 426, 210, 76, false, false, d(&L::PercLME), {}},
        {"TEOR_FERRO", "% Teor Ferro", 510, 210, 84, false, false, d(&L::TeorFerro), {}},
        {"PERC_PENAL_FERRO", "% Penal.", 602, 210, 64, true, false, d(&L::PercPenalFerro),
         gd(&L::PercPenalFerro, "% Penal.")},
        {"PERC_RETENCAO", "Retenção:", 674, 210, 110, true, false, d(&L::PercRetencao),
         gd(&L::PercRetencao, "Retenção")},
        {"PESO_UMIDO", "Peso Úmido:", 8, 254, 96, false, false, d(&L::PesoUmido, "#,##0.####"), {}},
        {"PERC_UMIDADE", "% Umid.:", 112, 254, 64, false, false, d(&L::PercUmidade), {}},
        {"TEOR_ESTANHO", "% Sn:", 184, 254, 64, false, false, d(&L::TeorEstanho), {}},
        {"PESO_SECO", "Peso Seco:", 256, 254, 96, true, true, d(&L::PesoSeco, "#,##0.####"),
         gd(&L::PesoSeco, "Peso Seco")},
        {"ESTANHO_CONTIDO", "Sn contido:", 360, 254, 96, true, true, d(&L::EstanhoContido, "#,##0.####"),
         gd(&L::EstanhoContido, "Sn contido")},
        {"VALOR_KG_SECO", "Kg/Seco R$:", 464, 254, 90, true, true, c(&L::ValorKgSeco),
         gc(&L::ValorKgSeco, "Kg/Seco R$")},
        {"VALOR_LOTE", "Valor do Lote R$:", 562, 254, 110, true, true, c(&L::ValorLote),
         gc(&L::ValorLote, "Valor do Lote R$")},
        {"VALOR_RETENCAO", "Retenção R$:", 680, 254, 104, true, true, c(&L::ValorRetencao),
         gc(&L::ValorRetencao, "Retenção R$")},
        {"VALOR_A_RECEBER", "Valor a receber R$:", 8, 298, 112, true, true, c(&L::ValorAReceber),
         gc(&L::ValorAReceber, "Valor a receber R$")},
        {"VALOR_TAXA", "Valor da taxa R$:", 128, 298, 100, false, false, c(&L::ValorTaxa), {}},
        {"VALOR_PENAL_TOTAL", "Penal. impurezas R$", 236, 298, 116, false, false,
         [](const L& l) { return TextoMoeda(l.ValorPenalTotal()); }, {}},
        {"PROCESSO_DNPM", "Processo DNPM", 360, 298, 96, true, false,
         [](const L& l) {
             const std::string p = l.ProcessoDNPM;
             return p.size() == 10 ? p.substr(0, 3) + "." + p.substr(3, 3) + "/" + p.substr(6) : p;
         },
         [](L& l, const std::string& t) {
             std::string digitos;
             for (char ch : t)
                 if (ch >= '0' && ch <= '9') digitos += ch;
             if (!digitos.empty() && digitos.size() != 10)
                 throw rtl::Exception("Processo DNPM inválido: " + t + " (999.999/9999)");
             l.ProcessoDNPM = digitos;
         }},
        {"NUMERO_EMBARQUE", "Embarque nº:", 700, 298, 84, false, false,
         [](const L& l) { return l.NumeroEmbarque ? rtl::Format("%5.5d", {l.NumeroEmbarque}) : std::string(); }, {}},
        {"DATA_FATURAMENTO", "Faturado em:", 8, 342, 96, true, false, [](const L& l) { return TextoData(l.DataFaturamento); },
         {}},
    };
    for (const TDef& def : defs) {
        criar(def.coluna, def.rotulo, def.x, def.y, def.w, def.editavel, this);
        campos_.back()->calculado = def.calculado;
        campos_.back()->ler = def.ler;
        campos_.back()->gravar = def.gravar;
    }
    auto* rotuloCondicao = ui::Place<ui::TLabel>(this, "lblCondicaoPagamento", 464, 298, 130, 16, "Condição de &pagamento");
    cbCondicaoPagamento = ui::Place<ui::TComboBox>(this, "cbCondicaoPagamento", 464, 314, 110, 22);
    rotuloCondicao->FocusControl = cbCondicaoPagamento;
    cbCondicaoPagamento->SetStyle(ui::csDropDownList);
    for (const char* s : {"À vista", "A prazo"}) cbCondicaoPagamento->Items().Add(s);
    cbCondicaoPagamento->OnChange = [this](ui::TObject*) {
        try {
            dm_->SetCondicaoPagamento(cbCondicaoPagamento->ItemIndex());
            Mostrar();
        } catch (const rtl::Exception& e) {
            ui::Application().ShowException(e);
        }
    };
    ui::Place<ui::TLabel>(this, "lblSituacao", 602, 298, 90, 16, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(this, "cbSituacao", 602, 314, 90, 22);
    cbSituacao->SetStyle(ui::csDropDownList);
    for (const char* s : {"Analisado", "Estoque", "Reservado", "Embarque", "Estornado"}) cbSituacao->Items().Add(s);
    cbSituacao->OnChange = [this](ui::TObject*) { dm_->Lote.Situacao = cbSituacao->ItemIndex() + 1; };
    chkCalcular = ui::Place<ui::TCheckBox>(this, "chkCalcular", 112, 360, 90, 20, "Calcular");
    chkCalcular->SetEnabled(false);
    ui::Place<ui::TLabel>(this, "lblLacre", 210, 342, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(this, "edLacre", 210, 358, 574, 36);
    edLacre->SetReadOnly(true);

    auto* grupo = ui::Place<ui::TGroupBox>(this, "gbImpurezas", 8, 398, 776, 202, "Impurezas");
    const char* colunas[] = {"Teor:", "Desc. Teor:", "Penal. Teor:", "Penal. US$/%:", "Penal. R$"};
    for (int k = 0; k < 5; ++k)
        ui::Place<ui::TLabel>(grupo, std::string("lblImpureza") + std::to_string(k), 140 + k * 124, 12, 118, 16,
                              colunas[k]);
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        const int y = 30 + i * 22;
        ui::Place<ui::TLabel>(grupo, "lbl" + x, 12, y + 3, 124, 16, NomesImpurezas[i]);
        struct TImp {
            const char* prefixo;
            bool editavel;
        } imp[] = {{"TEOR_", false}, {"DESC_TEOR_", true}, {"PENAL_TEOR_", false}, {"VALOR_PENAL_PORC_TEOR_", true},
                   {"VALOR_PENAL_TEOR_", false}};
        for (int k = 0; k < 5; ++k) {
            auto campo = std::make_unique<TCampo>();
            campo->coluna = imp[k].prefixo + x;
            campo->editavel = imp[k].editavel;
            campo->edit = ui::Place<ui::TEdit>(grupo, "ed" + campo->coluna, 140 + k * 124, y, 118, 20);
            switch (k) {
                case 0: campo->ler = [i](const L& l) { return TextoNumero(l.Teor[i], "0.####"); }; break;
                case 1:
                    campo->ler = [i](const L& l) { return TextoNumero(l.DescTeor[i], "0.####"); };
                    campo->gravar = [i](L& l, const std::string& t) { l.DescTeor[i] = NumeroDigitado(t, "Desc. Teor"); };
                    break;
                case 2: campo->ler = [i](const L& l) { return TextoNumero(l.PenalTeor[i], "0.####"); }; break;
                case 3:
                    campo->ler = [i](const L& l) { return TextoMoeda(l.ValorPenalPorcTeor[i]); };
                    campo->gravar = [i](L& l, const std::string& t) {
                        l.ValorPenalPorcTeor[i] = Currency::FromDouble(NumeroDigitado(t, "Penal. US$/%"));
                    };
                    break;
                default: campo->ler = [i](const L& l) { return TextoMoeda(l.ValorPenalTeor[i]); };
            }
            const std::string coluna = campo->coluna;
            campo->edit->OnExit = [this, coluna](ui::TObject*) { CampoAlterado(coluna); };
            campos_.push_back(std::move(campo));
        }
    }

    btnAlterar = ui::Place<ui::TButton>(this, "btnAlterar", 8, 606, 85, 27, "&Alterar");
    btnGravar = ui::Place<ui::TButton>(this, "btnGravar", 99, 606, 85, 27, "&Gravar");
    btnDesistir = ui::Place<ui::TButton>(this, "btnDesistir", 190, 606, 85, 27, "&Desistir");
    btnExcluir = ui::Place<ui::TButton>(this, "btnExcluir", 281, 606, 85, 27, "&Excluir");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 699, 606, 85, 27, "Fe&char");
    btnRelatorios = BotaoRelatorios(this, 372, 606, 90, MenuRelatorios);
    DemonstrativoEntrega1 = ItemRelatorio(MenuRelatorios, "DemonstrativoEntrega1", "Demonstrativo de Entrega...",
                                          [this] { dm_->ImprimirDemonstrativo("EntradaVovozez"); });
    DemonstrativoLacres1 = ItemRelatorio(MenuRelatorios, "DemonstrativoLacres1", "Demonstrativo - Lacres...",
                                         [this] { dm_->ImprimirDemonstrativo("DemonstrativoLacres"); });
    ItemRelatorio(MenuRelatorios, "N1", "-");
    Listagem1 = ItemRelatorio(MenuRelatorios, "Listagem1", "&Listagem...",
                              [] { AbrirFormulario<TFormListagemEntradaSelecao>(); });
    BtHistoAlt = ui::Place<ui::TButton>(this, "BtHistoAlt", 468, 606, 85, 27, "&Histórico");
    BtHistoAlt->OnClick = Protegido([this] { MostrarHistorico(this, "ENTRADA_VOVOZEZ", dm_->Lote.ID); });
    btnAlterar->OnClick = Protegido([this] { Alterar(); });
    btnGravar->OnClick = Protegido([this] { Gravar(); });
    btnDesistir->OnClick = Protegido([this] { Desistir(); });
    btnExcluir->OnClick = Protegido([this] { Excluir(); });
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnShow = Protegido([this] { Listar(); });
    OnCloseQuery = [this](ui::TObject*, bool& pode) {
        if (dm_->EmEdicao()) dm_->Desistir();
        pode = true;
    };
    estados();
}

TFormEntradaVovozez::~TFormEntradaVovozez() = default;

void TFormEntradaVovozez::criar(const std::string& coluna, const std::string& rotulo, int x, int y, int w,
                                bool editavel, ui::TWinControl* pai) {
    auto campo = std::make_unique<TCampo>();
    campo->coluna = coluna;
    campo->editavel = editavel;
    campo->edit = CampoRotulado(pai, "ed" + coluna, rotulo, x, y, w);
    campo->edit->OnExit = [this, coluna](ui::TObject*) { CampoAlterado(coluna); };
    campos_.push_back(std::move(campo));
}

ui::TEdit* TFormEntradaVovozez::Campo(const std::string& coluna) const {
    for (const auto& c : campos_)
        if (c->coluna == coluna) return c->edit;
    return nullptr;
}

void TFormEntradaVovozez::Listar() {
    lista_->Reler();
    const int id = ListarRegistros(
        grdEntradas, ids_,
        lista_->TabelaPrincipal,
        [](db::TDataSet& q) -> std::vector<std::string> {
            const int s = q.Fields().Fields(4)->AsInteger();
            return {rtl::Format("%5.5d", {q.Fields().Fields(0)->AsInteger()}), rtl::Format("%5.5d", {q.Fields().Fields(1)->AsInteger()}),
                    q.Fields().Fields(2)->IsNull() ? "" : TextoData(q.Fields().Fields(2)->AsDateTime()), q.Fields().Fields(3)->AsString(),
                    std::to_string(s) + "-" + TextoSituacao(s), TextoMoeda(q.Fields().Fields(5)->AsCurrency())};
        },
        dm_->Lote.ID);
    if (id)
        dm_->Abrir(id);
    else
        dm_->Lote = TLote();
    Mostrar();
}

void TFormEntradaVovozez::Mostrar() {
    const TLote& l = dm_->Lote;
    for (const auto& c : campos_)
        if (c->ler) c->edit->SetText(l.ID ? c->ler(l) : std::string());
    cbCondicaoPagamento->SetItemIndex(l.ID ? l.CondicaoPagamento : -1);
    cbSituacao->SetItemIndex(l.ID && l.Situacao >= 1 && l.Situacao <= 5 ? l.Situacao - 1 : -1);
    chkCalcular->SetChecked(l.Calcular == 1);
    edLacre->SetText(l.ID ? TextoLacres(l.ID) : std::string());
    estados();
}

void TFormEntradaVovozez::estados() {
    const bool edicao = dm_->EmEdicao();
    const bool calcular = dm_->Lote.Calcular == 1;
    for (const auto& c : campos_) {
        const bool livre = edicao && c->editavel && !(c->calculado && calcular);
        c->edit->SetReadOnly(!livre);
        c->edit->TabStop = livre;
        c->edit->SetColor(livre ? ui::clWindow : ui::clBtnFace);
    }
    cbCondicaoPagamento->SetEnabled(edicao);
    cbSituacao->SetEnabled(edicao);
    grdEntradas->SetEnabled(!edicao);
    botoesLista_.SetEnabled(!edicao);
    btnAlterar->SetEnabled(!edicao && dm_->Lote.ID > 0);
    BtHistoAlt->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnExcluir->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnGravar->SetEnabled(edicao);
    btnDesistir->SetEnabled(edicao);
}

void TFormEntradaVovozez::CampoAlterado(const std::string& coluna) {
    if (!dm_->EmEdicao()) return;
    try {
        for (const auto& c : campos_) {
            if (c->coluna != coluna || c->edit->ReadOnly()) continue;
            if (coluna == "DATA_FATURAMENTO") {
                rtl::TDateTime d = 0;
                if (!rtl::TryStrToDate(c->edit->Text(), d)) throw rtl::Exception("Data inválida: " + c->edit->Text());
                if (std::floor(d) != std::floor(dm_->Lote.DataFaturamento)) dm_->SetDataFaturamento(d);
            } else if (c->gravar) {
                c->gravar(dm_->Lote, c->edit->Text());
                dm_->CalcularValores();
            }
        }
    } catch (const rtl::Exception& e) {
        ui::Application().ShowException(e);
    }
    Mostrar();
}

void TFormEntradaVovozez::Alterar() {
    dm_->Alterar();
    Mostrar();
    if (ui::TEdit* e = Campo("PROCESSO_DNPM")) SetActiveControl(e);
}

void TFormEntradaVovozez::Gravar() {
    // What is typed in the focused field counts too.
    for (const auto& c : campos_)
        if (!c->edit->ReadOnly() && c->gravar) c->gravar(dm_->Lote, c->edit->Text());
    dm_->CalcularValores();
    try {
        dm_->Gravar();
    } catch (...) {
        Listar();
        throw;
    }
    Listar();
}

void TFormEntradaVovozez::Desistir() {
    dm_->Desistir();
    Mostrar();
}

void TFormEntradaVovozez::Excluir() {
    if (dm_->Lote.ID <= 0) return;
    if (!Confirmar("Confirma a exclusão do registro?")) return;
    try {
        dm_->Excluir();
    } catch (...) {
        Listar();
        throw;
    }
    Listar();
}

}  // namespace quarv::vovozez
