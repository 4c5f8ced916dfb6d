/*
 * Prints the bank boletos a selection picks, and holds the window where that selection is made. A
 * request becomes one query; each row fills a boleto, which goes either to a text page for
 * pre-printed forms or to a graphic list handed to the registered output or the built-in printer.
 * The window reads its first values from the user's ini file, turns its fields into a request and
 * writes them back around the printing. The receivables screens reach the same printing through a
 * callback registered at the end, without the window.
 */
#include "business/boleto/UnitSEBoleto.h"

#include <memory>
#include <vector>

#include "business/boleto/BoletoDados.h"
#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/GerarBoleto.h"
#include "business/finance/ContasDados.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/TextoImpresso.h"
#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/PaginaTexto.h"
#include "framework/filtroDataIniFinH.h"
#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using cobranca::Controle;
using cobranca::Quadro;

namespace {

// Created on first use, so an output can be registered from any start-up code whatever the order
// of initialisation. While it is empty, the built-in printer is used.
TSaidaBoletos& saidaBoletos() {
    static TSaidaBoletos saida;
    return saida;
}

// The conditions of a run, each with its bound value (texts as long as
// typed: a longer one matches nothing instead of failing).
struct TCondicoes {
    std::vector<std::string> textos;
    std::vector<std::function<void(db::TIBSQL&)>> valores;
    // The text of a condition and the function that binds its value are added together. The value
    // is captured by copy because the binding runs later, once the query exists.
    void Texto(const std::string& condicao, const char* parametro, const std::string& valor) {
        textos.push_back(condicao);
        valores.push_back([parametro, valor](db::TIBSQL& q) { q.ParamByName(parametro)->SetAsString(valor); });
    }
    void Inteiro(const std::string& condicao, const char* parametro, int64_t valor) {
        textos.push_back(condicao);
        valores.push_back([parametro, valor](db::TIBSQL& q) { q.ParamByName(parametro)->SetAsLargeInt(valor); });
    }
    void Data(const std::string& condicao, const char* parametro, rtl::TDateTime valor) {
        textos.push_back(condicao);
        valores.push_back([parametro, valor](db::TIBSQL& q) { q.ParamByName(parametro)->SetAsDate(valor); });
    }
    // A date of 0 leaves that end open: with no start and an end of 31/05/2024 just the "<="
    // condition is added, and with both at 0 none is. Both ends are inclusive.
    void Periodo(const char* coluna, const char* de, const char* ate, rtl::TDateTime inicio, rtl::TDateTime fim) {
        if (inicio != 0) Data(std::string(coluna) + " >= :" + de, de, inicio);
        if (fim != 0) Data(std::string(coluna) + " <= :" + ate, ate, fim);
    }
};

// Builds the SQL and, as a side effect, fills c with the values for its parameters; the two must
// be used together. A filter at 0 or empty adds no condition. The aliases BB and PE come from
// SQLBoletosImpressao().
std::string sqlImpressao(const TImpressaoBoletos& p, TCondicoes& c) {
    if (p.Sacado != 0) c.Inteiro("BB.SACADO = :SACADO", "SACADO", p.Sacado);
    c.Periodo("BB.DATA_VENCIMENTO", "VENCIMENTO_DE", "VENCIMENTO_ATE", p.VencimentoDe, p.VencimentoAte);
    c.Periodo("BB.DATA_DOCUMENTO", "EMISSAO_DE", "EMISSAO_ATE", p.EmissaoDe, p.EmissaoAte);
    c.Periodo("BB.DATA_PROCESSAMENTO", "PROCESSAMENTO_DE", "PROCESSAMENTO_ATE", p.ProcessamentoDe,
              p.ProcessamentoAte);
    if (p.Conta != 0) c.Inteiro("BB.CONTA = :CONTA", "CONTA", p.Conta);
    // The cast gives the parameter a width of its own instead of the column's, which is what lets
    // an overlong text through to match nothing.
    if (!p.Carteira.empty()) c.Texto("BB.CARTEIRA = cast(:CARTEIRA as varchar(255))", "CARTEIRA", p.Carteira);
    // The unset value is -1 here and not 0, because 0 is a real standard.
    if (p.Padrao >= 0) c.Inteiro("BB.PADRAO_CARTEIRA = :PADRAO", "PADRAO", p.Padrao);
    if (!p.Convenio.empty()) c.Texto("BB.CONVENIO = cast(:CONVENIO as varchar(255))", "CONVENIO", p.Convenio);
    if (p.NossoNumeroDe != 0) c.Inteiro("BB.NOSSO_NUMERO >= :NOSSO_NUMERO_DE", "NOSSO_NUMERO_DE", p.NossoNumeroDe);
    if (p.NossoNumeroAte != 0)
        c.Inteiro("BB.NOSSO_NUMERO <= :NOSSO_NUMERO_ATE", "NOSSO_NUMERO_ATE", p.NossoNumeroAte);
    // An exists and not a join: a boleto tied to several titles of the same order would otherwise
    // come back, and print, once for each of them.
    if (p.Pedido != 0)
        c.Inteiro("exists (select 1 from BOLETOS_RECEBER BR join RECEBER R on (R.NUMDOC = BR.RECEBER_NUMDOC)\n"
                  "where BR.BOLETOS_BANCARIOS_ID = BB.ID and R.NUMFATURA = :PEDIDO)",
                  "PEDIDO", p.Pedido);
    if (!rtl::Trim(p.NumDoc).empty())
        c.Texto("exists (select 1 from BOLETOS_RECEBER BR\n"
                "where BR.BOLETOS_BANCARIOS_ID = BB.ID and BR.RECEBER_NUMDOC = cast(:NUMDOC as varchar(255)))",
                "NUMDOC", rtl::Trim(p.NumDoc));
    std::string sql = SQLBoletosImpressao();
    // The first condition opens the where and the others follow with "and", so the base SQL must
    // end without a where clause of its own. Account 30 and carteira 1 give "where BB.CONTA =
    // :CONTA" and then "and BB.CARTEIRA = ...".
    for (size_t i = 0; i < c.textos.size(); ++i) sql += (i == 0 ? "where " : "and ") + c.textos[i] + "\n";
    // BB.ID comes last in both orders, so boletos equal in all the other columns still print in
    // the same sequence each time.
    sql += p.Ordenacao == 1 ? "order by PE.NOME_RAZAOSOCIAL, BB.SACADO, BB.DATA_VENCIMENTO, BB.ID"
                            : "order by BB.CONTA, BB.CARTEIRA, BB.NOSSO_NUMERO, BB.ID";
    return sql;
}

}  // namespace

// Replaces the output registered before; an empty function brings the built-in printer back.
void RegistrarSaidaBoletos(TSaidaBoletos Saida) { saidaBoletos() = std::move(Saida); }

// Modelo 0 or below takes the built-in model and also writes it to the default .lbo file on each
// call, so changes made to that file by hand are overwritten. Any other value loads the file named
// by Layout.
TModeloBoleto ModeloBoletoPreImpresso(int Modelo, const std::string& Layout) {
    if (Modelo <= 0) {
        TModeloBoleto m = TModeloBoleto::Padrao();
        m.Salvar(ArquivoModeloPadrao(0, ".lbo"));
        return m;
    }
    TModeloBoleto m;
    m.Carregar(Layout);
    return m;
}

// Writes one boleto on the current page of Pagina. In the model's items X is the line and Y the
// column, both counted from 1.
void EscreverBoletoPreImpresso(TPaginaTexto& Pagina, const TModeloBoleto& Modelo, const impboleto::TImpBoleto& Boleto,
                               const std::string& Sacador) {
    using M = TModeloBoleto;
    // Null for an item the model lacks or whose line falls outside the page, which then is left
    // out without an error. The pointer leads into Modelo and is good as long as it lives.
    auto item = [&](M::TItem i) -> const TItemModelo* {
        const TItemModelo& it = Modelo.Itens[i];
        return it.Inexistente || it.X < 1 || it.X > Pagina.Linhas() ? nullptr : &it;
    };
    auto escrever = [&](M::TItem i, const std::string& texto) {
        if (const TItemModelo* it = item(i)) Pagina.Escrever(it->X, std::max(it->Y, 1), texto, etNegrito);
    };
    // A date not filled in prints as blank instead of the calendar day that 0 stands for.
    auto data = [](rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", d); };
    escrever(M::LocalPagamento, Boleto.LocalPagamento);
    escrever(M::DataVencimento, data(Boleto.Vencimento));
    escrever(M::DataDocumento, data(Boleto.DataDocumento));
    escrever(M::NumeroDocumento, Boleto.Documento);
    if (const TItemModelo* it = item(M::Valor)) {
        // The value ends at the item's column.
        const std::string valor = rtl::FormatCurr(it->Mascara, Boleto.Valor);
        // With column 70 and "1.234,56" (8 characters) the start is 70 - 8 + 1 = 63, so the last
        // digit falls on 70. A value too wide for its column starts at 1 and runs past it.
        const int inicio = it->Y - static_cast<int>(rtl::Length(valor)) + 1;
        Pagina.Escrever(it->X, std::max(inicio, 1), valor, etNegrito);
    }
    if (const TItemModelo* it = item(M::Instrucoes)) {
        // Each instruction in parts of 40 characters, one a line, up to the
        // line before the payer's block (20).
        int linha = it->X;
        for (int i = 0; i < Boleto.Instrucoes.Count() && linha < 20; ++i) {
            std::string resto = Boleto.Instrucoes[i];
            // QuebrarTexto takes its part off the front of resto, hence the copy above and the end
            // when nothing is left. Testing at the bottom gives an empty instruction a turn too,
            // so it keeps its blank line.
            do {
                const std::string parte = QuebrarTexto(resto, 40);
                if (linha >= 20 || linha > Pagina.Linhas()) break;
                Pagina.Escrever(linha++, std::max(it->Y, 1), parte, etNegrito);
            } while (!resto.empty());
        }
    }
    escrever(M::NomeSacado, Boleto.Sacado.Nome);
    escrever(M::CPFCNPJSacado, Boleto.Sacado.CNPJ_CPF);
    escrever(M::EnderecoSacado1, Boleto.Sacado.Endereco + " " + Boleto.Sacado.Bairro);
    escrever(M::EnderecoSacado2, Boleto.Sacado.Cep + " " + Boleto.Sacado.Cidade + " " + Boleto.Sacado.Estado);
    escrever(M::NomeSacador, Sacador);
}

// Returns how many boletos were printed or shown. Selecting none gives 0 or an exception, as the
// request asks; if all those selected still wait for their number, it throws in either case.
int ImprimirBoletos(const TImpressaoBoletos& Pedido, db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = cobranca::Banco(BancoDados);
    const std::string logos = ExpandirCaminho(TParametros(bd).GetPathLogosBoleto());
    const bool preImpresso = Pedido.Formulario == fbPreImpresso;
    TModeloBoleto modelo;
    if (preImpresso) modelo = ModeloBoletoPreImpresso(Pedido.Modelo, Pedido.Layout);
    impboleto::TImpBoletoList lista(true);
    std::vector<std::unique_ptr<impboleto::TImpBoleto>> preImpressos;
    TCondicoes condicoes;
    std::vector<std::string> aguardando;   // the titles whose bank has not yet numbered them
    // This call also fills condicoes, so it must come before the query that binds them.
    const std::string sql = sqlImpressao(Pedido, condicoes);
    legado::RegistrarUnidadesLeg();
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            for (const auto& v : condicoes.valores) v(q);
        },
        [&](db::TIBSQL& q) {
            auto b = std::make_unique<impboleto::TImpBoleto>();
            boleto::TContaCobranca conta;
            // A boleto without its number is set aside and the run goes on with the others. Any
            // other exception leaves here and nothing is printed, since printing starts after the
            // last row.
            try {
                conta = PreencherBoletoImpressao(q, *b);
            } catch (const TBoletoAguardaNumero& e) {
                aguardando.push_back(e.Documento);
                return;
            }
            // The message comes from the request and is the same for all boletos of the run.
            b->Mensagem.SetText(Pedido.Mensagem);
            // A pre-printed form needs just the data fields, so these boletos skip GerarImpressao
            // and are kept in their own vector.
            if (preImpresso) {
                preImpressos.push_back(std::move(b));
                return;
            }
            boleto::GerarImpressao(*b, conta);
            // The list owns its boletos (created with true), so the pointer is released to it;
            // that comes after GerarImpressao, so a failure there still frees the boleto.
            lista.Add(b.release());
        },
        bd);
    const int quantidade = preImpresso ? static_cast<int>(preImpressos.size()) : lista.Count();
    if (!aguardando.empty()) {
        const std::string texto = rtl::Format(
            "%s aguardam o nosso número que o banco lhes dá: imprima-os e envie-os aos pagadores depois que o "
            "retorno do banco confirmar a sua entrada.",
            {"Os boletos " + cobranca::Juntar(aguardando, ", ")});
        // With nothing left to print the notice becomes the error, whatever ErroSeVazio says.
        // Otherwise it is a warning and the rest prints: of 3 boletos with 1 waiting, 2 print and
        // 2 is returned. A single one uses the exception's own wording, several the plural text.
        if (quantidade == 0) throw rtl::Exception(aguardando.size() == 1 ? TBoletoAguardaNumero(aguardando[0]).what()
                                                                          : texto);
        ui::MessageDlg(aguardando.size() == 1 ? std::string(TBoletoAguardaNumero(aguardando[0]).what()) : texto,
                       ui::mtWarning, ui::mbOK);
    }
    if (quantidade == 0) {
        if (Pedido.ErroSeVazio) throw rtl::Exception("Nenhum registro selecionado");
        return 0;
    }
    if (preImpresso) {
        const std::string sacador = EmpresaImpressa(bd).RazaoSocial;
        // A model with no line count still gets a page of one line; the page is 80 columns wide.
        TPaginaTexto pagina(std::max(modelo.Linhas, 1), 80, 10, 8);
        pagina.EstiloPadrao = etNegrito;
        for (size_t i = 0; i < preImpressos.size(); ++i) {
            // The new page comes before each boleto except the first, so no blank sheet is left at
            // the end.
            if (i > 0) pagina.NovaPagina();
            EscreverBoletoPreImpresso(pagina, modelo, *preImpressos[i], sacador);
        }
        ImprimirPaginaTexto(pagina, "Boleto bancário", Pedido.Visualizar);
        return quantidade;
    }
    // The list and its boletos are destroyed when this function returns, so an output must be done
    // with them by then. The pre-printed form has already returned above and does not pass through
    // a registered output.
    if (saidaBoletos()) saidaBoletos()(lista, Pedido.Formulario, logos, Pedido.Visualizar);
    else impboleto::ImprimirBoletos(lista, Pedido.Formulario, logos, Pedido.Visualizar);
    return quantidade;
}

// ---------------------------------------------------------------- settings

std::string SecaoBoletoBase() { return NomeBaseDados() + ".Boleto"; }

// Each key is looked up in the section of the current database, then in the shared "Boleto"
// section, then takes its default. PadraoCarteira falls back to -1, no standard chosen, because 0
// is a valid one.
TConfigBoleto LerConfigBoleto() {
    const rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string base = SecaoBoletoBase();
    auto inteiro = [&](const char* chave, int padrao) {
        return ini.ReadInteger(base, chave, ini.ReadInteger("Boleto", chave, padrao));
    };
    auto texto = [&](const char* chave) { return ini.ReadString(base, chave, ini.ReadString("Boleto", chave, "")); };
    TConfigBoleto c;
    c.Conta = inteiro("Conta", 0);
    c.Carteira = texto("Carteira");
    c.Padrao = inteiro("PadraoCarteira", -1);
    c.Convenio = texto("Convenio");
    c.Formulario = inteiro("Formulario", 0);
    c.Ordenacao = inteiro("Ordenacao", 0);
    c.Modelo = inteiro("Modelo", 0);
    c.Layout = texto("Layout");
    return c;
}

// Uses the same section, key and "Padrão" name as the window's message frame, so it returns the
// text last saved there without opening the window.
std::string MensagemBoletoPadrao() { return LerLinhasIni("Padrão", "Boleto", SecaoBoletoBase(), "Mensagem"); }

// ---------------------------------------------------------------- the window

namespace {

int64_t numero(const ui::TEdit& e) { return cobranca::NumeroDigitado(e.Text(), 18); }

}  // namespace

// Builds the controls from top to bottom and ends with NovaSelecao, which touches nearly all of
// them and so must stay last.
TFormSEBoleto::TFormSEBoleto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEBoleto");
    SetCaption("Boleto bancário");
    SetClientWidth(640);
    SetClientHeight(540);
    FDMPessoas = ui::New<TDMPessoas2>(this, nullptr, true);
    auto* sb = SbSelecao;
    // The period frames are given the addresses of the two dates; VisualizaImprime reads the
    // period from those fields and not from the edits.
    FrameVencimento = cobranca::Periodo(this, sb, "FrameVencimento", "Vencimento:", 8, 8, &FVencimento[0],
                                        &FVencimento[1]);
    FrameEmissao = cobranca::Periodo(this, sb, "FrameEmissao", "Emissão:", 8, 34, &FEmissao[0], &FEmissao[1]);
    FrameProcessamento = cobranca::Periodo(this, sb, "FrameProcessamento", "Processamento:", 8, 60,
                                           &FProcessamento[0], &FProcessamento[1]);
    FrameConta = Quadro<TframeFiltroConta>(this, sb, "FrameConta", 8, 88);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->OnAlterar = [this] { ContaAlterada(); };
    int y = 120;
    ui::Place<ui::TLabel>(sb, this, "lbCarteira", 8, y + 3, 80, 15, "Carteira:");
    cbCarteira = Controle<ui::TComboBox>(this, sb, "cbCarteira", 92, y, 80, 21);
    ui::Place<ui::TLabel>(sb, this, "lbPadrao", 184, y + 3, 50, 15, "Padrão:");
    cbPadrao = Controle<ui::TComboBox>(this, sb, "cbPadrao", 238, y, 200, 21);
    cbPadrao->SetStyle(ui::csDropDownList);
    // A drop-down list cannot be cleared by typing, so Delete removes the choice; index -1 then
    // means any standard. Setting the key to 0 keeps the control from handling it as well.
    cbPadrao->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_DELETE) return;
        k = 0;
        cbPadrao->SetItemIndex(-1);
    };
    y += 30;
    ui::Place<ui::TLabel>(sb, this, "lbConvenio", 8, y + 3, 80, 15, "Convênio:");
    cbConvenio = Controle<ui::TComboBox>(this, sb, "cbConvenio", 92, y, 100, 21);
    y += 30;
    FramePagador = Quadro<TFrameFiltroCampoEstrangeiro>(this, sb, "FramePagador", 8, y);
    FramePagador->Inicializar("Pagador", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    y += 30;
    ui::Place<ui::TLabel>(sb, this, "lbNossoNumero", 8, y + 3, 84, 15, "Nosso número:");
    edNossoNumeroDe = Controle<ui::TEdit>(this, sb, "edNossoNumeroDe", 96, y, 100, 21);
    ui::Place<ui::TLabel>(sb, this, "lbNossoNumeroA", 202, y + 3, 10, 15, "a");
    edNossoNumeroAte = Controle<ui::TEdit>(this, sb, "edNossoNumeroAte", 216, y, 100, 21);
    y += 30;
    rgFormulario = Controle<ui::TRadioGroup>(this, sb, "rgFormulario", 8, y, 300, 42);
    rgFormulario->SetCaption("Formulário");
    rgFormulario->SetColumns(3);
    // The position of each item is used directly as the form's number, so the order must match
    // fbBoleto, fbPreImpresso and the value between them.
    for (const char* f : {"Boleto", "Carnê", "Pré-impresso"}) rgFormulario->Items().Add(f);
    rgFormulario->OnClick = [this](ui::TObject*) { FormularioAlterado(); };
    y += 50;
    rgOrdenacao = Controle<ui::TRadioGroup>(this, sb, "rgOrdenacao", 8, y, 300, 42);
    rgOrdenacao->SetCaption("Ordenação");
    rgOrdenacao->SetColumns(2);
    for (const char* o : {"Nosso número", "Vencimento"}) rgOrdenacao->Items().Add(o);
    y += 50;
    FrameMensagem = Quadro<TFrameEdicaoMemoIni>(this, sb, "FrameMensagem", 8, y);
    FrameMensagem->SetWidth(500);
    FrameMensagem->SetHeight(110);
    FrameMensagem->Inicializar("Mensagem", "Boleto", SecaoBoletoBase(), "Mensagem");
    // Stands at the same height as the message frame; the two share the space and
    // FormularioAlterado shows at most one of them.
    rgModelo = Controle<ui::TRadioGroup>(this, sb, "rgModelo", 8, y, 300, 42);
    rgModelo->SetCaption("Modelo");
    rgModelo->SetColumns(2);
    for (const char* m : {"Modelo 1", "Layout Personalizado"}) rgModelo->Items().Add(m);
    rgModelo->OnClick = [this](ui::TObject*) { ModeloAlterado(); };
    ui::Place<ui::TLabel>(sb, this, "lbLayout", 8, y + 53, 50, 15, "Layout:");
    edLayout = Controle<ui::TEdit>(this, sb, "edLayout", 62, y + 50, 360, 21);
    btnLayout = Controle<ui::TSpeedButton>(this, sb, "btnLayout", 426, y + 50, 23, 21);
    btnLayout->SetCaption("...");
    btnLayout->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.DefaultExt = "lbo";
        d.Filter = "Layout Boleto (*.lbo)|*.lbo|Todos os Arquivos (*.*)|*.*";
        d.FileName = edLayout->Text();
        if (d.Execute()) edLayout->SetText(d.FileName);
    };
    y += 118;
    btnGerarBoletos = Controle<ui::TButton>(this, sb, "btnGerarBoletos", 8, y, 120, 25);
    btnGerarBoletos->SetCaption("Gerar &Boletos");
    btnGerarBoletos->OnClick = [this](ui::TObject*) { btnGerarBoletosClick(); };
    NovaSelecao();
}

TFormSEBoleto::~TFormSEBoleto() = default;

// Reloads the lists that depend on the account and keeps what was chosen where the new account has
// it too.
void TFormSEBoleto::ContaAlterada() {
    db::TIBDatabase* bd = cobranca::Banco(BancoDados);
    const int conta = FrameConta->CodigoConta;
    auto trocar = [](ui::TComboBox& c, const rtl::TStringList& itens) {
        const std::string texto = rtl::Trim(c.Text());
        c.Items().Clear();
        c.Items().AddStrings(itens);
        // A carteira "1" stays if the new account lists it; otherwise the field is emptied, so no
        // filter from the old account is left behind.
        c.SetText(itens.IndexOf(texto) >= 0 ? texto : std::string());
    };
    trocar(*cbCarteira, *CarteirasBancarias(conta, bd));
    trocar(*cbConvenio, *ConveniosBancarios(conta, bd));
    // Read before the list is cleared, since clearing loses the selection. The standard is kept by
    // position, as the index itself is what is saved and filtered on: index 2 in a new list of two
    // items becomes -1.
    const int padrao = cbPadrao->ItemIndex();
    auto padroes = PadroesCarteiraConta(conta, bd);
    cbPadrao->Items().Clear();
    cbPadrao->Items().AddStrings(*padroes);
    cbPadrao->SetItemIndex(padrao < padroes->Count() ? padrao : -1);
}

// The message belongs to the plain boleto, the model and layout to the pre-printed form; the carnê
// shows neither.
void TFormSEBoleto::FormularioAlterado() {
    const int f = rgFormulario->ItemIndex();
    FrameMensagem->SetVisible(f == fbBoleto);
    rgModelo->SetVisible(f == fbPreImpresso);
    edLayout->SetVisible(f == fbPreImpresso);
    btnLayout->SetVisible(f == fbPreImpresso);
    // The label has no field in the class and is found by the name the constructor gave it;
    // renaming it there would leave it visible without any error.
    if (ui::TControl* r = dynamic_cast<ui::TControl*>(FindComponent("lbLayout"))) r->SetVisible(f == fbPreImpresso);
    ModeloAlterado();
}

void TFormSEBoleto::ModeloAlterado() {
    const bool personalizado = rgModelo->ItemIndex() == 1;
    edLayout->SetEnabled(personalizado);
    btnLayout->SetEnabled(personalizado);
}

// Clears the periods, payer and number range, and puts back the saved account, carteira, standard,
// agreement, form and layout.
void TFormSEBoleto::NovaSelecao() {
    for (auto* f : {FrameVencimento, FrameEmissao, FrameProcessamento}) f->Limpar();
    FramePagador->Limpar();
    FrameConta->BancoDados = cobranca::Banco(BancoDados);
    FDMPessoas->SetBancoDados(cobranca::Banco(BancoDados));
    const TConfigBoleto c = LerConfigBoleto();
    if (c.Conta > 0) FrameConta->SetConta(c.Conta);
    else FrameConta->Limpar();
    // Must come before the three settings below: it empties texts the account does not list, and
    // it loads the standards whose count limits the saved index.
    ContaAlterada();
    cbCarteira->SetText(c.Carteira);
    cbPadrao->SetItemIndex(c.Padrao >= 0 && c.Padrao < cbPadrao->Items().Count() ? c.Padrao : -1);
    cbConvenio->SetText(c.Convenio);
    // A number in the ini file outside the known forms falls back to the plain boleto instead of
    // leaving no option marked.
    rgFormulario->SetItemIndex(c.Formulario >= fbBoleto && c.Formulario <= fbPreImpresso ? c.Formulario : fbBoleto);
    rgOrdenacao->SetItemIndex(c.Ordenacao == 1 ? 1 : 0);
    edNossoNumeroDe->SetText("");
    edNossoNumeroAte->SetText("");
    rgModelo->SetItemIndex(c.Modelo == 1 ? 1 : 0);
    edLayout->SetText(c.Layout);
    FormularioAlterado();
    TFormMSelecRel::NovaSelecao();
    // This also runs from the constructor, when the window may not be able to take the focus yet.
    if (FrameVencimento->edDataINI->CanFocus()) FrameVencimento->edDataINI->SetFocus();
}

// Points the selection at the boletos just generated, so the next print takes that number range.
// The carteira is set after ContaAlterada, which could otherwise clear it. The periods and the
// payer stay as they were.
void TFormSEBoleto::btnGerarBoletosClick() {
    TBoletosGerados g;
    if (!MostrarGerarBoleto(g)) return;
    edNossoNumeroDe->SetText(std::to_string(g.Primeiro));
    edNossoNumeroAte->SetText(std::to_string(g.Ultimo));
    FrameConta->SetConta(g.Conta);
    ContaAlterada();
    cbCarteira->SetText(g.Carteira);
}

// An invalid period stops everything before any setting is saved.
void TFormSEBoleto::VisualizaImprime(ui::TObject* Sender) {
    for (auto* f : {FrameVencimento, FrameEmissao, FrameProcessamento})
        if (!f->Validar(false, true)) return;
    TImpressaoBoletos p;
    // A group with nothing marked has index -1, which counts here as its first option. The
    // standard below keeps its -1, since there it means no filter.
    p.Formulario = std::max(0, rgFormulario->ItemIndex());
    p.Ordenacao = std::max(0, rgOrdenacao->ItemIndex());
    p.Modelo = std::max(0, rgModelo->ItemIndex());
    p.Layout = rtl::Trim(edLayout->Text());
    p.Mensagem = FrameMensagem->mmMemo->Text();
    p.NossoNumeroDe = numero(*edNossoNumeroDe);
    p.NossoNumeroAte = numero(*edNossoNumeroAte);
    p.Convenio = rtl::Trim(cbConvenio->Text());
    p.Padrao = cbPadrao->ItemIndex();
    p.Carteira = rtl::Trim(cbCarteira->Text());
    p.Conta = FrameConta->CodigoConta;
    p.Sacado = FramePagador->GetCodigo();
    p.VencimentoDe = FVencimento[0];
    p.VencimentoAte = FVencimento[1];
    p.EmissaoDe = FEmissao[0];
    p.EmissaoAte = FEmissao[1];
    p.ProcessamentoDe = FProcessamento[0];
    p.ProcessamentoAte = FProcessamento[1];
    FrameMensagem->Gravar("Padrão");
    {
        // The selection is saved before printing, so it is remembered even if the printing fails.
        // The block closes this ini object before the report runs.
        rtl::TIniFile ini(ArquivoIniUsuario());
        const std::string base = SecaoBoletoBase();
        ini.WriteInteger(base, "Conta", p.Conta);
        ini.WriteString(base, "Carteira", p.Carteira);
        ini.WriteInteger(base, "PadraoCarteira", p.Padrao);
        ini.WriteString(base, "Convenio", p.Convenio);
        ini.WriteInteger(base, "Formulario", p.Formulario);
        ini.WriteInteger(base, "Ordenacao", p.Ordenacao);
        ini.UpdateFile();
    }
    try {
        // ExecutarRelatorio tells the function whether to preview or print; the rest of the
        // request is already complete in p.
        ExecutarRelatorio(Sender, [&](bool visualizar) {
            p.Visualizar = visualizar;
            ImprimirBoletos(p, BancoDados);
        });
    } catch (...) {
        // The base class's step runs after a failure as well as after a success; the same
        // exception then goes on to the caller.
        TFormMSelecRel::VisualizaImprime(Sender);
        throw;
    }
    {
        // Model and layout are saved once the run has succeeded, so a layout file that could not
        // be loaded is not offered again next time.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger(SecaoBoletoBase(), "Modelo", p.Modelo);
        ini.WriteString(SecaoBoletoBase(), "Layout", p.Layout);
        ini.UpdateFile();
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoBoleto() {
    RegistrarTela<TFormSEBoleto>("BoletoBancrio1");
    // Takes the set of print functions registered so far, changes just the boleto one and
    // registers the set again; starting from an empty set would drop the others.
    TImpressoesReceber impressoes = ImpressoesReceber();
    // Selects by the title's NumDoc alone and opens as a preview. The ini settings are neither
    // read nor written on this path: form, order, model and message come with the request.
    impressoes.Boleto = [](const TPedidoBoletoReceber& r) {
        TImpressaoBoletos p;
        p.Formulario = r.Formulario;
        p.Ordenacao = r.Ordenacao;
        p.Modelo = r.Modelo;
        p.Layout = r.Layout;
        p.NumDoc = r.NumDoc;
        p.Mensagem = r.Mensagem;
        p.Visualizar = true;
        ImprimirBoletos(p);
    };
    RegistrarImpressoesReceber(std::move(impressoes));
}

}  // namespace quarv
