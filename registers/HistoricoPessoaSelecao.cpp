/*
 * Collects the filters of a person's financial history, checks the user's right to see it and
 * builds the report's rows in memory. The kind of person fixed at construction selects the lookup
 * module, the people covered by an empty list and the flags sent to the report. VisualizaImprime
 * validates the period first, then asks for a supervisor if needed, and has montarHistorico refill
 * Historico inside the report callback. AbrirHistoricoPessoa is the way in for other screens and
 * keeps one window per kind.
 */
#include "registers/HistoricoPessoaSelecao.h"

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/FiltroCampoEstrangeiroMultiplo.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"
#include "registers/CooperadosDados.h"
#include "registers/DadosClientes.h"
#include "registers/FornecedoresDados.h"

using db::TFieldType;
using rtl::Currency;

namespace quarv {

namespace {

// Serves both for the current user and as the test handed to SolicitarSupervisor, so the same rule
// applies to whoever authorises.
bool podeVerHistorico(const TUsuario& u) { return u.Master != 0 || u.VisualizarHistoricoFinanceiro != 0; }

// The people of a kind: their role table (none for everyone).
const char* tabelaDoTipo(int tipo) {
    // montarHistorico joins these names straight into its SQL text, so they must remain fixed
    // literals. Null makes it read PESSOAS without a join.
    switch (tipo) {
        case 0: return "CLIENTES";
        case 1: return "FORNECEDORES";
        case 2: return "COOPERADOS";
        default: return nullptr;
    }
}

ui::TCheckBox* caixa(TFormHistoricoPessoaSelecao& f, ui::TWinControl* pai, const char* nome, const char* texto,
                     int x, int y) {
    auto* c = ui::Place<ui::TCheckBox>(pai, &f, nome, x, y, 90, 17, texto);
    // Starts checked, so a new window leaves no movement out; NovaSelecao restores the same state.
    c->SetChecked(true);
    return c;
}

ui::TLabel* rotulo(TFormHistoricoPessoaSelecao& f, ui::TWinControl* pai, const char* nome, const char* texto, int x,
                   int y) {
    auto* l = ui::Place<ui::TLabel>(pai, &f, nome, x, y, 80, 16, texto);
    return l;
}

}  // namespace

TFormHistoricoPessoaSelecao::TFormHistoricoPessoaSelecao(ui::TComponent* AOwner, int TipoPessoa)
    : TFormMSelecRel(AOwner), FTipoPessoa(TipoPessoa) {
    // One window of each kind may be open under one owner.
    SetName(NomeLivre(AOwner, "FormHistoricoPessoaSelecao", this));
    SetCaption("Histórico de pessoa - Seleção");
    // Room for the person list beside its buttons and for the row of options
    // under it, with no scrolling.
    SetClientWidth(645);
    SetClientHeight(370);

    FramePeriodo = ui::Place<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 8, 280, 68);
    FramePeriodo->SetCaption("Período");
    // The frame works on the form's own date fields, which VisualizaImprime and montarHistorico
    // read after validation.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;

    // The modules are created without an owner or a database: the destructor frees them and
    // SetBancoDados supplies the database. Any kind other than 0, 1 or 2 falls back to the
    // contacts module.
    switch (FTipoPessoa) {
        case 0: FDMPessoas = ui::New<TDMClientes>(nullptr, nullptr, true); break;
        case 1: {
            auto* f = ui::New<TDMFornecedores>(nullptr, nullptr, true);
            // Set through the concrete type before the pointer is stored in FDMPessoas.
            f->SetMostrarInativos(true);
            FDMPessoas = f;
            break;
        }
        case 2: FDMPessoas = ui::New<TDMCooperados>(nullptr, nullptr, true); break;
        default: FDMPessoas = ui::New<TDMContatos>(nullptr, nullptr, true); break;
    }
    FramePessoas = ui::Place<TFrameFiltroCampoEstrangeiroMultiplo>(SbSelecao, this, "FramePessoas", 8, 80, 428, 140);
    FramePessoas->Inicializar("Pessoa", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");

    rotulo(*this, SbSelecao, "lblDespesa", "Despesa:", 8, 240);
    cbDespesa = ui::Place<ui::TComboBox>(SbSelecao, this, "cbDespesa", 8, 256, 200, 21);
    // Apart from "COMPENSAÇÃO", these are the same texts that
    // TFrameHistoricoPessoa::OrigemDocumento recognises. They are compared with the DESPESA
    // column, so they must keep its exact spelling.
    for (const char* d : {"COMPENSAÇÃO", "COMPRAS", "CONTAS A PAGAR", "CONTAS A RECEBER", "PAGAMENTOS",
                          "RECEBIMENTOS", "RETENÇÃO", "VENDAS"})
        cbDespesa->Items().Add(d);

    auto* mostrar = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbMostrar", 220, 240, 300, 56, "Mostrar");
    chkDebitos = caixa(*this, mostrar, "chkDebitos", "Débitos", 8, 18);
    chkCreditos = caixa(*this, mostrar, "chkCreditos", "Créditos", 100, 18);
    chkNulos = caixa(*this, mostrar, "chkNulos", "Nulos (*)", 192, 18);

    rotulo(*this, SbSelecao, "lblRelatorio", "Relatório:", 8, 292);
    cbRelatorio = ui::Place<ui::TComboBox>(SbSelecao, this, "cbRelatorio", 8, 308, 160, 21);
    cbRelatorio->SetStyle(ui::csDropDownList);
    cbRelatorio->Items().Add("Completo");
    cbRelatorio->Items().Add("Simplificado");
    // Index 0 runs HistoricoPessoa1 and index 1 runs HistoricoPessoa2, so the order of the two
    // items matters.
    cbRelatorio->SetItemIndex(0);

    // The report's rows.
    for (const char* c : {"PESSOA"}) Historico.FieldDefs().Add(c, TFieldType::ftInteger);
    Historico.FieldDefs().Add("NOME_RAZAOSOCIAL", TFieldType::ftString, 120);
    Historico.FieldDefs().Add("DATA", TFieldType::ftDate);
    Historico.FieldDefs().Add("NUMDOC", TFieldType::ftString, 30);
    Historico.FieldDefs().Add("DESPESA", TFieldType::ftString, 50);
    Historico.FieldDefs().Add("HISTORICO", TFieldType::ftString, 65);
    Historico.FieldDefs().Add("DC", TFieldType::ftString, 1);
    for (const char* c : {"VALOR", "VALOR_DC", "DEBITO", "CREDITO", "SALDO_ANTERIOR", "SALDO"})
        Historico.FieldDefs().Add(c, TFieldType::ftCurrency);
    // The structure is created once, after all the fields are defined; each report run only
    // empties and refills it.
    Historico.CreateDataSet();
}

TFormHistoricoPessoaSelecao::~TFormHistoricoPessoaSelecao() { ui::Free(FDMPessoas); }

void TFormHistoricoPessoaSelecao::SetBancoDados(db::TIBDatabase* BancoDados) { FDMPessoas->SetBancoDados(BancoDados); }

// Sets the field and the frame together so that the date shown and the date used agree.
void TFormHistoricoPessoaSelecao::SetDataInicial(rtl::TDateTime d) {
    FDataInicial = d;
    FramePeriodo->SetDataInicial(d);
}

void TFormHistoricoPessoaSelecao::SetDataFinal(rtl::TDateTime d) {
    FDataFinal = d;
    FramePeriodo->SetDataFinal(d);
}

// Goes through the frame's own entry box, as if the code had been typed and then added to the
// list. People already listed stay there.
void TFormHistoricoPessoaSelecao::AdicionarPessoa(int Codigo) {
    FramePessoas->FrameCampoEstrangeiro->SetCodigo(Codigo);
    FramePessoas->Adicionar();
}

// Codes 3, 17 and 42 give "3, 17, 42"; an empty list gives an empty text.
std::string TFormHistoricoPessoaSelecao::ListaPessoas() const {
    std::string r;
    for (int c : FramePessoas->Codigos()) r += (r.empty() ? "" : ", ") + std::to_string(c);
    return r;
}

void TFormHistoricoPessoaSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FramePessoas->Limpar();
    // An empty text means every kind of movement.
    cbDespesa->SetText("");
    for (ui::TCheckBox* c : {chkDebitos, chkCreditos, chkNulos}) c->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    // Comes after the inherited reset so that the cursor ends on the period.
    FramePeriodo->SetFocus();
}

void TFormHistoricoPessoaSelecao::montarHistorico() {
    // Rows of an earlier run must go first, or a second preview would repeat them.
    Historico.EmptyDataSet();
    db::TIBDatabase* bd = FDMPessoas->FBancoDados;
    // The people: the list, or every person of the kind in code order.
    std::vector<int> pessoas = FramePessoas->Codigos();
    // An empty selection means everyone of the window's kind, not nobody. For kind 0 the query
    // joins PESSOAS with CLIENTES; for kind 3 it reads PESSOAS alone.
    if (pessoas.empty()) {
        const char* tabela = tabelaDoTipo(FTipoPessoa);
        const std::string sql = tabela ? std::string("select P.CODIGO from PESSOAS P inner join ") + tabela +
                                             " X on (X.CODIGO = P.CODIGO) order by P.CODIGO"
                                       : std::string("select CODIGO from PESSOAS order by CODIGO");
        ConsultarLinhas(sql, nullptr, [&](db::TIBSQL& q) { pessoas.push_back(q.Fields(0)->AsInteger()); }, bd);
    }
    const std::string despesa = rtl::Trim(cbDespesa->Text());
    const bool debitos = chkDebitos->Checked(), creditos = chkCreditos->Checked(), nulos = chkNulos->Checked();
    // Times are cut off, so the limits computed below start from whole days.
    const rtl::TDateTime inicio = rtl::DateOf(FDataInicial), fim = rtl::DateOf(FDataFinal);
    for (int pessoa : pessoas) {
        Currency anterior;
        // The opening balance sums every movement from the filter's minimum date to the day before
        // the period: for a period starting on the 10th, the upper limit is the 9th. The coalesce
        // turns the null sum of a person with no movements into 0.
        ConsultarLinhas(
            "select coalesce(sum(VALOR_DC), 0) from SP_HISTORICO_PESSOA(:I, :F, :P)",
            [&](db::TIBSQL& q) {
                q.ParamByName("I")->SetAsDateTime(DataMinimaFiltro);
                q.ParamByName("F")->SetAsDateTime(inicio - 1);
                q.ParamByName("P")->SetAsInteger(pessoa);
            },
            [&](db::TIBSQL& q) { anterior = q.Fields(0)->AsCurrency(); }, bd);
        // Restarts for each person. With an opening balance of 100, appended rows of -30 and +50
        // show 70 and then 120, while SALDO_ANTERIOR stays 100 on both.
        Currency saldo = anterior;
        ConsultarLinhas(
            "select PESSOA, NOME_RAZAOSOCIAL, DATA, NUMDOC, DESPESA, HISTORICO, DC, VALOR, VALOR_DC "
            "from SP_HISTORICO_PESSOA(:I, :F, :P) order by DATA, NUMLANCTO, DC desc",
            [&](db::TIBSQL& q) {
                q.ParamByName("I")->SetAsDateTime(inicio);
                // Adds almost a full day, since 0.99999 of a day is about 23:59:59, so movements
                // with a time on the last day are included.
                q.ParamByName("F")->SetAsDateTime(fim + 0.99999);
                q.ParamByName("P")->SetAsInteger(pessoa);
            },
            [&](db::TIBSQL& q) {
                const std::string dc = q.FieldByName("DC")->AsString();
                const Currency valor = q.FieldByName("VALOR")->AsCurrency();
                // Returning from the callback skips just this row; the query goes on with the next
                // one.
                if (!despesa.empty() && q.FieldByName("DESPESA")->AsString() != despesa) return;
                if ((dc == "D" && !debitos) || (dc == "C" && !creditos)) return;
                // Zero-valued movements are shown only when "Nulos" is checked, even if their
                // debit or credit side is selected.
                if (valor == Currency() && !nulos) return;
                const Currency vdc = q.FieldByName("VALOR_DC")->AsCurrency();
                // VALOR_DC carries the sign, so a single addition serves debits and credits alike.
                saldo += vdc;
                Historico.Append();
                for (const char* c : {"PESSOA", "NOME_RAZAOSOCIAL", "DATA", "NUMDOC", "DESPESA", "HISTORICO", "DC"})
                    Historico.FieldByName(c)->SetAsVariant(q.FieldByName(c)->AsVariant());
                Historico.FieldByName("VALOR")->SetAsCurrency(valor);
                Historico.FieldByName("VALOR_DC")->SetAsCurrency(vdc);
                // The value goes into the column of its side and the other gets zero: a "D" of 50
                // gives DEBITO 50 and CREDITO 0.
                Historico.FieldByName("DEBITO")->SetAsCurrency(dc == "D" ? valor : Currency());
                Historico.FieldByName("CREDITO")->SetAsCurrency(dc == "C" ? valor : Currency());
                Historico.FieldByName("SALDO_ANTERIOR")->SetAsCurrency(anterior);
                Historico.FieldByName("SALDO")->SetAsCurrency(saldo);
                Historico.Post();
            },
            bd);
    }
    // Back to the first row, as the appends leave the data set on the last one.
    Historico.First();
}

// An invalid period ends the call before any authorisation is requested.
void TFormHistoricoPessoaSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar()) return;
    if (!podeVerHistorico(Usuario)) {
        const auto& itens = FramePessoas->ListaItens->Items();
        // Tells the supervisor whose history is requested: everyone for an empty list, the list
        // entry for one person, or a general text for several.
        const std::string alvo = itens.Count() == 0   ? ": (geral)"
                                 : itens.Count() == 1 ? ": " + itens[0]
                                                      : ": (múltiplos)";
        // A result below 1 counts as refused, and the exception stops the report before any row is
        // read.
        if (FDMPessoas->SolicitarSupervisor("Visualizar histórico financeiro" + alvo, podeVerHistorico) < 1)
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LISTA_PESSOA", rtl::Variant(ListaPessoas()));
    AdicionarParametro(p, "DESPESA", rtl::Variant(rtl::Trim(cbDespesa->Text())));
    // Kind 3 turns on all three flags; kind 1 sends 0, 1, 0.
    AdicionarParametro(p, "MOSTRAR_CLIENTES", rtl::Variant(FTipoPessoa == 0 || FTipoPessoa == 3 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_FORNECEDORES", rtl::Variant(FTipoPessoa == 1 || FTipoPessoa == 3 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_COOPERADOS", rtl::Variant(FTipoPessoa == 2 || FTipoPessoa == 3 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_DEBITOS", rtl::Variant(chkDebitos->Checked() ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_CREDITOS", rtl::Variant(chkCreditos->Checked() ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_NULOS", rtl::Variant(chkNulos->Checked() ? 1 : 0));
    const std::string nome = cbRelatorio->ItemIndex() == 1 ? "HistoricoPessoa2" : "HistoricoPessoa1";
    // The callback builds the rows itself, so they follow the filters as they are when it runs. It
    // captures nome and p by reference and therefore must finish before this method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        montarHistorico();
        TDBDataSetArray conjuntos;
        // The report receives the address of the form's own data set, so Historico must not be
        // emptied while the report is using it.
        AdicionarDataSet(conjuntos, "Historico", &Historico);
        DMRelatorio().ExecutarComDataSets(nome, p, conjuntos, visualizar, 1, false);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// An open window of the same kind is brought up with its filters untouched; a new one is created
// only when none is found. The application's form owner owns the new window, so the caller must
// not free the result.
TFormHistoricoPessoaSelecao* AbrirHistoricoPessoa(int TipoPessoa) {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormHistoricoPessoaSelecao*>(ui::Screen().Forms(i)))
            if (f->TipoPessoa() == TipoPessoa) {
                f->Show();
                return f;
            }
    auto* f = new TFormHistoricoPessoaSelecao(DonoFormsAplicacao(), TipoPessoa);
    MostrarNovoForm(f);
    return f;
}

}  // namespace quarv
