// Every register window of QUARVERP's menu as a user meets it on a new
// database: the program starts as it does (its own registration, the Qt
// backend offscreen), each register the menu opens is given "Novo", the
// fields it requires are filled from the table below, "Gravar" is pressed
// and the row is read back from the database with a query of its own. The
// walk is made twice: as the first-use login ("(cadastrar)", no employee
// yet), whose first register, the people window, registers the shop's first
// employee; then logged in as that employee through "Trocar usuário".
// Windows that need a responsible employee tell the first-use login that one
// must be registered first, and work for the employee. Pictures and the list
// of what each window did stay in build/test-output/cadastros-novo.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apps/RegistroQUARVERP.h"
#include "apps/Descontinuados.h"
#include "apps/RoteiroJanelas.h"
#include "business/products/ProdutosDados.h"
#include "common/MenuPrincipal.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/DadosMCadastro1xN.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitSenha.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "registers/ContatosDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;

namespace {

std::string Pasta() { return rtl::amostras::PastaAmostras("cadastros-novo"); }

// One value of the main row.
void Campo(TDMCadastro& dm, const char* nome, const std::string& valor) {
    dm.TabelaPrincipal.FieldByName(nome)->SetAsString(valor);
}
// One detail row of a master/detail register, its fields given in order.
void Detalhe(TDMCadastro& dm, const std::vector<std::pair<const char*, std::string>>& campos) {
    db::TDataSet& d = dynamic_cast<TDMCadastro1xN&>(dm).TabelaDetalhe;
    d.Append();
    for (const auto& [nome, valor] : campos) d.FieldByName(nome)->SetAsString(valor);
    d.Post();
}
// The first column of the first row of a query on the program's database.
std::string Valor(const std::string& sql) {
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    tr.StartTransaction();
    db::TIBSQL q(bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    const std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    tr.Commit();
    return v;
}
// The walk: 1 as the first-use login, 2 as the employee; a key typed in
// both walks differs by it.
int Vez = 1;
std::string PorVez(const char* primeira, const char* segunda) { return Vez == 1 ? primeira : segunda; }
std::string ComVez(const std::string& texto) { return texto + " " + std::to_string(Vez); }

// The person the people window registered first (client, supplier and
// employee) and the other rows the walk made before.
std::string Pessoa() { return Valor("select min(CODIGO) from FUNCIONARIOS"); }

// What one register needs beyond what "Novo" fills: the required fields a
// user types, and the table its row is read back from (the change-log table
// by default).
struct TCaso {
    std::function<void(TDMCadastro&)> Preencher;
    std::string Tabela;
};

// The values a user types, by menu item.
const std::map<std::string, TCaso>& Casos() {
    static const std::map<std::string, TCaso> casos = {
        {"Pessoas1",
         {[](TDMCadastro& dm) {
              auto& p = dynamic_cast<TDMContatos&>(dm);
              Campo(dm, "NOME_RAZAOSOCIAL", ComVez("FUNCIONARIO"));
              Campo(dm, "CPF_CNPJ", PorVez("111.444.777-35", "529.982.247-25"));
              Campo(dm, "FORNECEDOR", "1");
              Campo(dm, "FUNCIONARIO", "1");
              db::TDataSet& e = p.dstPessoaEndereco;
              e.FieldByName("LOGRADOURO")->SetAsString("RUA DAS FLORES");
              e.FieldByName("NUMERO")->SetAsString("10");
              e.FieldByName("CEP")->SetAsString("01.001-000");
              e.FieldByName("CIDADE")->SetAsString(
                  Valor("select first 1 CODIGO from CIDADES where UF = 'SP' order by CODIGO"));
          },
          "PESSOAS"}},
        {"Sees1", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", ComVez("GERAL")); }, "SECOES"}},
        {"UnidadesdeMedida1",
         {[](TDMCadastro& dm) {
              Campo(dm, "UNIDADE", PorVez("PC", "CJ"));
              Campo(dm, "DESCRICAO", PorVez("PECA", "CONJUNTO"));
          },
          "UNIDADES"}},
        {"ProdutosServios1",
         {[](TDMCadastro& dm) {
              Campo(dm, "DESCRICAO", "PARAFUSO SEXTAVADO");
              Campo(dm, "SECAO", Valor("select min(CODIGO) from SECOES"));
              Campo(dm, "UNIDADE", "PC");
              Campo(dm, "FORNECEDOR_CUSTO", Pessoa());
              // The tax rule of the company's state its first sale asks.
              auto& p = dynamic_cast<TDMProdutos&>(dm);
              p.PrepararTributacaoEstado();
              p.dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsString(
                  Valor("select min(CODIGO) from TRIBUTACOES"));
          },
          "PRODUTOS"}},
        {"Bancos1",
         {[](TDMCadastro& dm) {
              // A new database holds the banks of the boleto collection (the
              // account below takes a wallet on 001): a bank off that list.
              Campo(dm, "NUMBANCO", PorVez("260", "290"));
              Campo(dm, "NOME", "BANCO DA PRACA");
          },
          "BANCOS"}},
        {"ContasBancrias1",
         {[](TDMCadastro& dm) {
              // As the bank's contract prints them: its remittance needs the
              // agency with its digit.
              Campo(dm, "NUMBANCO", "001");
              Campo(dm, "AGENCIA", "3064-3");
              Campo(dm, "NUMERO", PorVez("1234-5", "6789-0"));
              Detalhe(dm, {{"CARTEIRA", "17"}, {"CONVENIO", "1234567"}});
          },
          "CONTAS"}},
        {"EmitentesdeCheques1",
         {[](TDMCadastro& dm) { Campo(dm, "CPFCNPJ", PorVez("111.444.777-35", "529.982.247-25")); }, ""}},
        {"Prazos1",
         {[](TDMCadastro& dm) {
              Campo(dm, "DESCRICAO", "30 DIAS");
              Detalhe(dm, {{"DIAS", "30"}});
          },
          "PRAZOS"}},
        {"FormasdePagamento1", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", "DINHEIRO"); }, ""}},
        {"ClassesdeClientes1", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", "ATACADO"); }, ""}},
        {"EquipesdeFuncionrios1", {[](TDMCadastro& dm) { Campo(dm, "NOME_EQUIPE", "VENDAS"); }, ""}},
        {"Cidades1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CIDADE", "CIDADE NOVA DOS TESTES");
              Campo(dm, "UF", "SP");
          },
          ""}},
        {"Pases1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CODIGO", PorVez("9991", "9992"));
              Campo(dm, "NOME", "PAIS DOS TESTES");
          },
          ""}},
        {"Marcas1", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", "MARCA BOA"); }, ""}},
        {"Precos", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", "ATACADO"); }, ""}},
        {"ndices1", {nullptr, "INDICES"}},
        {"Tributaes1", {nullptr, "TRIBUTACOES"}},
        {"CFOP1", {[](TDMCadastro& dm) { Campo(dm, "CFOP", PorVez("5912", "5913")); }, ""}},
        {"ModelosdeDocumentosFiscais1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CODIGO", PorVez("98", "99"));
              Campo(dm, "DESCRICAO", ComVez("MODELO"));
          },
          ""}},
        {"Textos1", {nullptr, "TEXTOS"}},
        {"Despesas1", {[](TDMCadastro& dm) { Campo(dm, "DESPESA", ComVez("ALUGUEL")); }, ""}},
        {"GruposdeDespesas1", {[](TDMCadastro& dm) { Campo(dm, "GRUPO", ComVez("ADMINISTRATIVO")); }, ""}},
        {"CentrosdeCusto1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CODIGO", PorVez("1", "2"));
              Campo(dm, "DESCRICAO", ComVez("LOJA"));
          },
          ""}},
        {"ImpressorasFiscais1",
         {[](TDMCadastro& dm) {
              Campo(dm, "MODELO", "1");
              Campo(dm, "DESCRICAO", ComVez("CAIXA"));
          },
          ""}},
        {"EntradasCompras1", {[](TDMCadastro& dm) { Campo(dm, "FORNECEDOR", Pessoa()); }, ""}},
        {"rocas1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CLIENTE", Pessoa());
              Campo(dm, "FUNCIONARIO", Pessoa());
          },
          ""}},
        {"Devoluo1", {[](TDMCadastro& dm) { Campo(dm, "FORNECEDOR", Pessoa()); }, ""}},
        {"IndustrializaoTransformao1", {nullptr, "TRANSFORMACAO"}},
        {"Lanamento2",
         {[](TDMCadastro& dm) {
              Campo(dm, "NUMDOC", PorVez("A-1", "A-2"));
              Campo(dm, "CLIENTE", Pessoa());
              Campo(dm, "VALOR", "100");
              Campo(dm, "DATAVENCTO", rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() + 30));
          },
          ""}},
        {"Renegociao1", {[](TDMCadastro& dm) { Campo(dm, "PESSOA", Pessoa()); }, "RENEGOCIACAO_RECEBER"}},
        {"EmissodeCobrana1", {[](TDMCadastro& dm) { Campo(dm, "COBRADOR", Pessoa()); }, ""}},
        {"CompensaodeContas1", {[](TDMCadastro& dm) { Campo(dm, "PESSOA", Pessoa()); }, ""}},
        {"Variaodendices1", {[](TDMCadastro& dm) { Campo(dm, "INDICE_ID", Valor("select min(ID) from INDICES")); }, ""}},
        {"CuponsFiscais1",
         {[](TDMCadastro& dm) {
              Campo(dm, "COO", PorVez("1", "2"));
              Campo(dm, "IMPFISCAL_ID", Valor("select min(IMPFISCAL_ID) from IMPFISCAIS"));
          },
          ""}},
        {"ReduoZ1",
         {[](TDMCadastro& dm) {
              Campo(dm, "IMPFISCAL_ID", Valor("select min(IMPFISCAL_ID) from IMPFISCAIS"));
              Campo(dm, "DATA", rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() - Vez));
          },
          ""}},
        {"ManifestodeDocumentosFiscais1", {nullptr, "MANIFESTO"}},
        {"SadasVendas1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CLIENTE", Pessoa());
              Campo(dm, "FUNCIONARIO", Pessoa());
              Campo(dm, "PRAZO", Valor("select min(CODIGO) from PRAZOS"));
              Detalhe(dm, {{"PRODUTO", Valor("select min(CODIGO) from PRODUTOS")}, {"QUANT", "1"}});
          },
          "VENDAS"}},
        {"Boletos1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CONTA", Valor("select min(CODIGO) from CARTEIRAS_BANCARIAS"));
              Campo(dm, "CARTEIRA", "17");
              Campo(dm, "CONVENIO", "1234567");
              Campo(dm, "SACADO", Pessoa());
              Campo(dm, "NUMERO_DOCUMENTO", ComVez("B"));
              Campo(dm, "DATA_VENCIMENTO", rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() + 30));
              Campo(dm, "VALOR_DOCUMENTO", "100");
              // The receivable the boleto collects, as its grid takes it.
              db::TDataSet& d = dynamic_cast<TDMCadastro1xN&>(dm).TabelaDetalhe;
              d.Append();
              d.FieldByName("RECEBER_NUMDOC")->SetAsString(PorVez("A-1", "A-2"));
              if (!db::InEditModes(d.State())) d.Edit();
              d.FieldByName("VALOR")->SetAsString("100");
              if (db::InEditModes(d.State())) d.Post();
              if (dm.TabelaPrincipal.FieldByName("NOSSO_NUMERO")->IsNull()) Campo(dm, "NOSSO_NUMERO", std::to_string(Vez));
          },
          ""}},
        {"Remessa1", {[](TDMCadastro& dm) { Campo(dm, "NUM_REMESSA", std::to_string(Vez)); }, ""}},
        {"ControleBancrio1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CONTA_DEBITO", Valor("select min(CODIGO) from CARTEIRAS_BANCARIAS"));
              Campo(dm, "HISTORICO", "DEPOSITO");
              Campo(dm, "VALOR", "100");
          },
          ""}},
        {"MovimentodoCaixa1",
         {[](TDMCadastro& dm) {
              Campo(dm, "HISTORICO", "TROCO DO DIA");
              Campo(dm, "VALOR", "50");
          },
          "MOVCONTAS"}},
        {"ConfigurarEtiquetas1", {[](TDMCadastro& dm) { Campo(dm, "DESCRICAO", "ETIQUETA PEQUENA"); }, ""}},
        {"Grupos1",
         {[](TDMCadastro& dm) {
              Campo(dm, "CODIGO", PorVez("V", "W"));
              Campo(dm, "DESCRICAO", ComVez("VENDEDORES"));
          },
          ""}},
    };
    return casos;
}

class TInteracaoCadastro : public teste::TInteracaoRoteiro {
public:
    using TInteracaoRoteiro::TInteracaoRoteiro;
    std::vector<std::string> Erros;       // error and warning boxes of the current window
    std::vector<std::string> Mensagens;   // every box of the current window
    std::vector<std::string> Modais;      // the modal windows met, by name
    void Limpar() {
        Erros.clear();
        Mensagens.clear();
        Senhas = 0;
    }
    std::string Matricula, Senha;     // of the employee the first-use login registered
    std::string CodigoAcesso = "4321";
    int Senhas = 0;                   // access-code windows of the current window
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        Mensagens.push_back(r.Text);
        if (r.Type == ui::mtError || r.Type == ui::mtWarning) Erros.push_back(r.Text);
        std::smatch m;
        static const std::regex usuario("Matrícula: *([0-9A-Za-z]+)[\\r\\n]+Senha inicial: *([^\\r\\n]+)");
        if (std::regex_search(r.Text, m, usuario)) {
            Matricula = m[1];
            Senha = m[2];
        }
        return TInteracaoRoteiro::MessageBox(r);
    }
    void ModalStarted(ui::TCustomForm& form) override {
        Modais.push_back(form.Name());
        if (auto* senha = dynamic_cast<TFormSenha*>(&form)) {
            ++Senhas;
            Roteiro.Registrar(form);
            ui::TypeText(senha->edCodigoAcesso, CodigoAcesso);
            if (senha->edConfirmacao->Visible()) ui::TypeText(senha->edConfirmacao, CodigoAcesso);
            senha->btnOk->Click();
            return;
        }
        if (auto* acesso = dynamic_cast<TFormAcesso*>(&form)) {
            Roteiro.Registrar(form);
            ui::TypeText(acesso->edMatricula, Matricula);
            ui::TypeText(acesso->edSenha, Senha);
            acesso->BtOK->Click();
            if (acesso->MudandoSenha()) {
                Senha = "Nova-senha-1";
                ui::TypeText(acesso->edNovaSenha, Senha);
                ui::TypeText(acesso->edConfirmacao, Senha);
                acesso->BtOK->Click();
            }
            return;
        }
        TInteracaoRoteiro::ModalStarted(form);
    }
};

std::string TextoLista(const std::vector<std::string>& l) {
    std::string t;
    for (const std::string& s : l) t += (t.empty() ? "" : " | ") + rtl::StringReplace(s, "\r\n", " ", rtl::rfReplaceAll);
    return t;
}

// A key value as the query binds it.
std::string TextoChave(const db::TField& c) {
    if (c.DataType() == db::TFieldType::ftDate && !c.IsNull()) return rtl::FormatDateTime("yyyy-mm-dd", c.AsDateTime());
    return c.AsString();
}

// The rows of the table whose key columns hold the values (the register's
// Tag 1 fields).
int LinhasComChave(const std::string& tabela, const std::vector<std::pair<std::string, std::string>>& chave) {
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    tr.StartTransaction();
    db::TIBSQL q(bd, &tr);
    std::string sql = "select count(*) from " + tabela + " where 1 = 1";
    for (size_t i = 0; i < chave.size(); ++i) sql += " and " + chave[i].first + " = :V" + std::to_string(i);
    q.SQL().SetText(sql);
    for (size_t i = 0; i < chave.size(); ++i) q.ParamByName("V" + std::to_string(i))->SetAsString(chave[i].second);
    q.ExecQuery();
    const int n = q.Fields(0)->AsInteger();
    tr.Commit();
    return n;
}

struct TResultado {
    std::string Item, Quem, Passo, Detalhe;
};

// The windows whose entries name a responsible employee, which the
// first-use login is not.
const std::set<std::string> kResponsavel = {"LanamentoemFicha1", "ControleBancrio1", "MovimentodoCaixa1"};
// The note register makes its notes by generating them from a movement:
// "Novo" opens the generation dialog (the notes' own tests generate them).
const std::set<std::string> kGeracao = {"NotasFiscais1"};
// One apuração a period: the second walk's "Novo" for the same month is
// refused.
const std::set<std::string> kUmPorPeriodo = {"ApuraodoICMS1", "ApuraodoIPI1"};

// One register window from the menu: "Novo", the table's values, "Gravar",
// the row read back. Empty when all went well, else the step and why.
TResultado Cadastrar(TMenuPrincipal& menu, TInteracaoCadastro& interacao, const TItemMenuPrincipal& item,
                     const std::string& quem) {
    TResultado r{item.Nome, quem, "", ""};
    auto falhou = [&](const std::string& passo, const std::string& detalhe) {
        r.Passo = passo;
        r.Detalhe = detalhe;
        return r;
    };
    std::set<ui::TCustomForm*> antes;
    for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
    menu.Executar(item.Nome);
    ui::Application().ProcessMessages();
    TFormMCadastro* f = nullptr;
    for (int i = 0; i < ui::Screen().FormCount() && !f; ++i)
        if (!antes.count(ui::Screen().Forms(i))) f = dynamic_cast<TFormMCadastro*>(ui::Screen().Forms(i));
    if (!f) return falhou("abrir", "no register window opened " + TextoLista(interacao.Mensagens));
    TDMCadastro& dm = *f->GetDM();
    const size_t modais = interacao.Modais.size();
    try {
        f->BtNovo->Click();
    } catch (const std::exception& e) {
        interacao.Erros.push_back(e.what());
    }
    ui::Application().ProcessMessages();
    if (kResponsavel.count(item.Nome) && quem == "(cadastrar)") {
        if (interacao.Erros.size() == 1 && interacao.Erros.front() == MsgCadastrarFuncionario &&
            !db::InEditModes(dm.TabelaPrincipal.State()))
            return r;
        return falhou("Novo", "expected only: " + std::string(MsgCadastrarFuncionario) + "; got " +
                                  TextoLista(interacao.Erros));
    }
    if (kUmPorPeriodo.count(item.Nome) && quem != "(cadastrar)") {
        if (interacao.Erros.size() == 1 && interacao.Erros.front().find(" já ") != std::string::npos) return r;
        return falhou("Novo", "expected the period's apuração to be there; " + TextoLista(interacao.Erros));
    }
    if (kGeracao.count(item.Nome)) {
        if (interacao.Erros.empty() && interacao.Modais.size() == modais + 1 &&
            interacao.Modais.back() == "dlgGerarNotaFiscal")
            return r;
        return falhou("Novo", "expected the generation dialog; " + TextoLista(interacao.Erros));
    }
    if (!interacao.Erros.empty() || !db::InEditModes(dm.TabelaPrincipal.State()))
        return falhou("Novo", TextoLista(interacao.Erros) + " / " + TextoLista(interacao.Mensagens) + " / modal: " +
                                  TextoLista(std::vector<std::string>(interacao.Modais.begin() + modais,
                                                                      interacao.Modais.end())));
    if (interacao.Senhas > 1)
        return falhou("Novo", "the access code was asked " + std::to_string(interacao.Senhas) + " times");
    const auto caso = Casos().count(item.Nome) ? Casos().at(item.Nome) : TCaso{};
    try {
        if (caso.Preencher) caso.Preencher(dm);
    } catch (const std::exception& e) {
        return falhou("campos", e.what() + std::string(" ") + TextoLista(interacao.Erros));
    }
    std::vector<std::string> nulos;
    std::vector<std::pair<std::string, std::string>> mostrada;
    for (db::TField* c : dm.TabelaPrincipal.Fields()) {
        if (c->Required && c->IsNull() && !c->ReadOnly) nulos.push_back(c->FieldName());
        // The code the window shows is the one the row is saved under.
        if (c->Tag == 1) mostrada.push_back({c->FieldName(), TextoChave(*c)});
    }
    f->BtGravar->Click();
    ui::Application().ProcessMessages();
    if (!interacao.Erros.empty() || db::InEditModes(dm.TabelaPrincipal.State()))
        return falhou("Gravar", TextoLista(interacao.Erros) + (nulos.empty() ? "" : " (sem valor: " + TextoLista(nulos) + ")"));
    std::vector<std::pair<std::string, std::string>> chave;
    for (db::TField* c : dm.TabelaPrincipal.Fields())
        if (c->Tag == 1) chave.push_back({c->FieldName(), TextoChave(*c)});
    // A register keyed by its generator alone.
    const std::string gerado = dm.TabelaPrincipal.GeneratorField.Field;
    if (chave.empty() && !gerado.empty())
        chave.push_back({gerado, dm.TabelaPrincipal.FieldByName(gerado)->AsString()});
    for (size_t i = 0; i < chave.size() && i < mostrada.size(); ++i)
        if (!mostrada[i].second.empty() && mostrada[i].second != chave[i].second)
            return falhou("código", chave[i].first + " shown " + mostrada[i].second + ", saved " + chave[i].second);
    std::string tabela = caso.Tabela.empty() ? dm.GetTabelaLog() : caso.Tabela;
    std::smatch m;
    static const std::regex de("\\bfrom\\s+([A-Za-z0-9_$]+)", std::regex::icase);
    const std::string sql = dm.GetSQLPrincipal();
    if (tabela.empty() && std::regex_search(sql, m, de)) tabela = m[1];
    if (tabela.empty() || chave.empty()) return falhou("ler", "no table or key to read the row back");
    try {
        if (LinhasComChave(tabela, chave) != 1)
            return falhou("ler", "the row " + chave.front().second + " is not in " + tabela);
    } catch (const std::exception& e) {
        return falhou("ler", e.what());
    }
    return r;
}

}  // namespace

TEST(CadastrosQUARVERP, NovoEmCadaCadastroDoMenuGravaELeDeVolta) {
    ui::ResetApplication();
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoCadastro>(roteiro);
    auto ini = RegistrarQUARVERP();
    teste::IniciarOffscreen(ini, "QUARVERP", interacao);
    std::vector<TResultado> resultados;
    auto caminhar = [&](TMenuPrincipal& menu, const std::string& quem) {
        // In the menu's order, but for the tax rules, which a new shop
        // registers before its first product (the product asks it).
        std::vector<TItemMenuPrincipal> itens(ItensMenuPrincipal().begin(), ItensMenuPrincipal().end());
        const auto nome = [](std::string_view n) {
            return [n](const TItemMenuPrincipal& i) { return std::string_view(i.Nome) == n; };
        };
        const auto produtos = std::find_if(itens.begin(), itens.end(), nome("ProdutosServios1"));
        const auto tributacoes = std::find_if(itens.begin(), itens.end(), nome("Tributaes1"));
        if (produtos < tributacoes && tributacoes != itens.end()) std::rotate(produtos, tributacoes, tributacoes + 1);
        for (const TItemMenuPrincipal& item : itens) {
            if (item.Abertura != TAbertura::Cadastro || !TelaDisponivel(item.Nome)) continue;
            interacao->Limpar();
            Vez = quem == "(cadastrar)" ? 1 : 2;
            TResultado r;
            roteiro.Passo(std::string(item.Nome) + " " + quem,
                          [&] { r = Cadastrar(menu, *interacao, item, quem); });
            if (r.Item.empty()) r = {item.Nome, quem, "abrir", TextoLista(roteiro.Mensagens)};
            if (!r.Passo.empty())
                ADD_FAILURE() << item.Nome << " (" << item.Titulo << "), " << quem << ": " << r.Passo << ": " << r.Detalhe;
            resultados.push_back(r);
        }
    };
    ui::Application().Post([&] {
        ui::TCustomForm* principal = ui::Application().MainForm();
        TMenuPrincipal* menu = principal ? TMenuPrincipal::De(*principal) : nullptr;
        if (!menu) {
            ADD_FAILURE() << "no main window with its menu";
            ui::Application().Terminate();
            return;
        }
        EXPECT_EQ(Usuario.Codigo, -1) << "a new database logs in for the first registration";
        teste::ReativarDescontinuados(*principal);
        caminhar(*menu, "(cadastrar)");
        if (interacao->Matricula.empty()) {
            ADD_FAILURE() << "the people window told no new user";
        } else {
            roteiro.Passo("TrocarUsurio1", [&] { menu->Executar("TrocarUsurio1"); });
            if (Usuario.Codigo > 0)
                caminhar(*menu, "funcionário");
            else
                ADD_FAILURE() << "the employee could not log in";
        }
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    roteiro.EscreverListas();
    std::ofstream lista(Pasta() + "/cadastros.txt");
    int ok = 0;
    for (const TResultado& r : resultados) {
        lista << r.Item << " " << r.Quem << ": " << (r.Passo.empty() ? "ok" : r.Passo + ": " + r.Detalhe) << "\n";
        ok += r.Passo.empty();
    }
    lista << ok << " de " << resultados.size() << "\n";
    EXPECT_EQ(resultados.size(), 114u) << "the 57 register windows, twice";
}
