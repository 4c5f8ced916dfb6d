// Every window of QUARVERP as a user meets it: the program starts as it does
// (its own registration, a new database, the Qt backend offscreen), every
// menu item that opens a window is run, and each window is shown with every
// page of its page controls. Each picture and its layout check stay in
// build/test-output/janelas, with the list of the windows shown
// ("janelas.txt"), of the faults found ("falhas.txt") and of the messages
// met ("mensagens.txt"); a fault not on the list of known ones fails the
// test. So does an item whose window is not registered (but those the menu
// itself leaves out, named below), an item that raises or shows a message
// on its way, and one after which no window is open. Each register window is
// pictured a second time in insert mode, its required fields filled. Into
// every control of every window that edits a number the table of numbers is
// typed key by key (apps/DigitacaoValores.h; "valores.txt"), the items'
// grids of the sale, the purchase, the exchange, the transfer and the stock
// adjustment among them (the adjustment's access code created as a clerk
// creates it on a new database). Into every date control the forms of
// typed dates are typed and pasted (apps/DigitacaoDatas.h; "datas.txt"), a
// purchase's "Parcelar" among them; a register of money then saved, and
// nothing of the database left dated before 1900 or in 2001. The note
// window is walked again with a note in edit, the shop's first, made through
// the windows from a sale (TNotaEmEdicao), so that its searches are reached,
// and the sale window with the sale of a service in edit, its commission by
// product, so that the item's executor and commission keys are; that sale's
// note then in edit too, for the service's city.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "apps/DigitacaoDatas.h"
#include "apps/DigitacaoValores.h"
#include "apps/RegistroQUARVERP.h"
#include "apps/Descontinuados.h"
#include "apps/RoteiroJanelas.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "business/products/ProdutosDados.h"
#include "business/products/filtroProdutos.h"
#include "business/sales/VendasForm.h"
#include "business/sales/filtroPedido.h"
#include "framework/DadosMCadastro1xN.h"
#include "framework/EdicaoNumero.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Tabs.h"
#include "registers/PessoasDados.h"
#include "framework/filtroProduto.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitSenha.h"
#include "platform/db/DB.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Controls.h"
#include "common/ConfiguracaoCaminhoBD.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/TestDatabase.h"
#include "schema/testing/BaseAnterior.h"

using namespace quarv;

namespace {

// Items that end the session, reach beyond the machine or start another
// program instead of opening a window.
const std::set<std::string> kFora = {"TrocarUsurio1", "Sair1", "Fechartodosossistemasnarede1", "MeuIP1",
                                     "Ativardrumelo1", "Calculadora1"};

// Items that meet a message by design on a new database, each with why.
const std::map<std::string, std::string> kComMensagem = {
    // Kept by hand only with taxes from own data (a new database takes them
    // from the tax table).
    {"Atualizartotaldetributosdeprodutos1", "Opção disponível apenas quando configurado para informar tributos"},
    // The maker's table service is reached when the window opens; no test
    // reaches beyond the machine.
    {"Atualizartabelas1", "Não foi possível"},
    // The parameters are in edit as soon as their window opens: closing it
    // asks whether to keep the changes, as every register in edit does.
    {"Parmetros1", "Confirma alterações?"},
    // A new record of these names the user as its responsible: the first-use
    // login of a new database is no employee and is told to register one.
    {"LanamentoemFicha1", "É preciso cadastrar um funcionário primeiro"},
    {"ControleBancrio1", "É preciso cadastrar um funcionário primeiro"},
    {"MovimentodoCaixa1", "É preciso cadastrar um funcionário primeiro"},
};
// Of those, the ones that then open no window.
const std::set<std::string> kSemJanela = {"Atualizartotaldetributosdeprodutos1"};

// The windows of the station's administrator, which keep what they set in
// the machine-wide settings: the backup schedule (it finds whether its user
// may write them by writing them). Every other window is the ordinary
// user's, who writes nothing into the machine-wide or the program folder
// (the folder watch fails the test naming what she wrote): the parameters
// and the database's path among them, closed without saving.
const std::set<std::string> kDoAdministrador = {"ManutenodeBackup1"};

std::string Pasta() { return rtl::amostras::PastaAmostras("janelas"); }

// The dialogs answered as the walk's, but the access code a new stock
// adjustment asks for on a new database, which a clerk creates (typed twice)
// so that the adjustment's items are typed into too.
class TInteracaoJanelas : public teste::TInteracaoRoteiro {
public:
    using TInteracaoRoteiro::TInteracaoRoteiro;
    // The login of a database with employees: the first user's.
    bool Entrar = false;
    // The dates typed, whose own clicks open dialogs it answers.
    teste::TDigitacaoDatas* Datas = nullptr;
    // Set while a modal window the walk pressed keys in is closed: its
    // question whether to leave with what the keys left pending is
    // answered "Sim", so that it closes as nothing was saved.
    bool Saindo = false;
    std::set<size_t>* DasTeclas = nullptr;   // where that question is counted as the keys' own
    // A modal window a step answers as the clerk does (true when it did),
    // before the walk's own answer.
    std::function<bool(ui::TCustomForm&)> Responder;
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        const bool saindo = std::exchange(Saindo, false);
        const auto dasDatas = Datas && (r.Buttons & ui::mbYes) ? Datas->Pergunta(r.Text) : std::nullopt;
        const bool aoSair = saindo && (r.Buttons & ui::mbYes) && rtl::LowerCase(r.Text).find("sair") != std::string::npos;
        if (dasDatas || aoSair) {
            if (aoSair && !dasDatas && DasTeclas) DasTeclas->insert(Roteiro.Mensagens.size());
            Roteiro.Mensagens.push_back(Roteiro.Origem + ": " + r.Text);
            return dasDatas ? *dasDatas : ui::mrYes;
        }
        return TInteracaoRoteiro::MessageBox(r);
    }
    void ModalStarted(ui::TCustomForm& form) override {
        if (Responder && Responder(form)) return;
        if (Datas && Datas->Modal(form)) return;
        if (auto* acesso = dynamic_cast<TFormAcesso*>(&form); acesso && Entrar) {
            // (Typed before anything runs the loop, where the walk waits.)
            ui::TypeText(acesso->edMatricula, "ADMIN");
            ui::TypeText(acesso->edSenha, "segredo");
            acesso->BtOK->Click();
            return;
        }
        auto* senha = dynamic_cast<TFormSenha*>(&form);
        if (senha && !senha->edConfirmacao->Visible() && Datas && Datas->Confirmando()) {
            // The code the clerk created, asked again before the stock is zeroed.
            Roteiro.Registrar(form);
            ui::TypeText(senha->edCodigoAcesso, "4321");
            form.SetModalResult(ui::mrOk);
            return;
        }
        if (!senha || !senha->edConfirmacao->Visible()) {
            TInteracaoRoteiro::ModalStarted(form);
            Saindo = true;   // until the next window or question
            return;
        }
        Roteiro.Registrar(form);
        ui::TypeText(senha->edCodigoAcesso, "4321");
        ui::TypeText(senha->edConfirmacao, "4321");
        form.SetModalResult(ui::mrOk);
    }
};

// A new record of a register window, its required fields given a value of
// their kind (what a clerk types before saving): texts as long as the field
// holds, today's date, an amount of 1. Codes (integers, most of them another
// register's) keep what the window gives them.
bool NovoRegistro(ui::TCustomForm& form) {
    auto* cadastro = dynamic_cast<TFormMCadastro*>(&form);
    if (!cadastro || !cadastro->BtNovo || !cadastro->BtNovo->Visible() || !cadastro->BtNovo->Enabled()) return false;
    cadastro->BtNovo->Click();
    ui::Application().ProcessMessages();
    db::TDataSet* ds = cadastro->DSLocal.DataSet();
    if (!ds || ds->State() != db::TDataSetState::dsInsert) return false;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::TField& f = *ds->Fields()[i];
        if (!f.Required || !f.IsNull() || f.ReadOnly || f.Calculated()) continue;
        // A value the field refuses (a code of another register) is left
        // to the window.
        try {
            switch (f.DataType()) {
                case db::TFieldType::ftString:
                case db::TFieldType::ftFixedChar:
                case db::TFieldType::ftMemo: {
                    const std::string texto = "TESTE DE CADASTRO";
                    f.SetAsString(f.Size() > 0 && f.Size() < static_cast<int>(texto.size()) ? texto.substr(0, f.Size())
                                                                                            : texto);
                    break;
                }
                case db::TFieldType::ftDate:
                case db::TFieldType::ftDateTime: f.SetAsDateTime(rtl::Date()); break;
                case db::TFieldType::ftTime: f.SetAsDateTime(rtl::Time()); break;
                case db::TFieldType::ftFloat:
                case db::TFieldType::ftBCD:
                case db::TFieldType::ftCurrency: f.SetAsInteger(1); break;
                default: break;
            }
        } catch (const std::exception&) {
            try {
                f.Clear();
            } catch (const std::exception&) {
            }
        }
    }
    ui::Application().ProcessMessages();
    return true;
}

// Every product filter of a window, on every page: a code typed into its
// box and Enter put that code alone in the filter's list, which is what
// the window's report is given.
struct TFiltrosProduto {
    std::set<std::string> Janelas;
    int Filtros = 0;
    std::vector<std::string> Falhas;

    void Janela(ui::TCustomForm& form) {
        teste::PercorrerPaginas(form, [&](ui::TWinControl& w) {
            auto* f = dynamic_cast<TframeFiltroProdutos*>(&w);
            if (f) filtro(form, *f);
            return !f;
        });
    }

private:
    void filtro(ui::TCustomForm& form, TframeFiltroProdutos& f) {
        ui::TEdit* caixa = f.frameProduto->edProduto;
        if (!caixa->CanFocus()) return;   // a filter the window's options keep off
        ++Filtros;
        Janelas.insert(form.Name());
        f.Limpar();
        caixa->SetFocus();
        ui::Application().ProcessMessages();
        ui::TypeText(caixa, "PF-7");
        ui::SendKey(caixa, ui::VK_RETURN);
        ui::Application().ProcessMessages();
        const std::vector<std::string> esperado = {"PF-7"};
        if (f.Count() != 1 || !f.Produtos || *f.Produtos != esperado || f.lbProdutos->Items().Count() != 1)
            Falhas.push_back(form.Name() + "." + f.Name() + ": " + std::to_string(f.Count()) +
                             " produtos na lista depois de Enter");
        f.Limpar();
    }
};

// One level into each window: in every control the window lets the user
// reach, on every page, the keys of the windows' key tables (F5 searches,
// F4 calculates or asks, F6 opens the field's register), in a grid on each
// of its columns; and every search button clicked. What opens is pictured
// (and so held to the layout check) and closed; a message that is a fault
// of the program (an SQL error, a field or parameter the code names
// wrongly, a closed set) fails the test. "interior.txt" lists what each key
// or button opened; each key and button of the windows' key tables
// (apps/teclas-das-janelas.txt) must have opened the window the table gives.
struct TUmNivelAbaixo {
    explicit TUmNivelAbaixo(teste::TRoteiroJanelas& r) : Roteiro(r) {}
    teste::TRoteiroJanelas& Roteiro;
    bool Dentro = false;
    int Teclas = 0, Botoes = 0;
    std::map<std::string, std::string> Abertas;   // "Form.control[.column] F5" -> window opened
    std::vector<std::string> Falhas;
    // The messages (by their place in the walk's list) the keys and buttons
    // met: a shop's refusals of an empty field among them, not the opening's.
    std::set<size_t> Minhas;
    std::function<void()> AntesDoPasso;

    void Janela(ui::TCustomForm& form) {
        if (Dentro) return;
        rtl::TFlagGuard g(Dentro);
        const std::string origem = Roteiro.Origem;
        std::vector<ui::TControl*> controles;
        teste::PercorrerPaginas(form, [&](ui::TWinControl& w) {
            controles.clear();
            juntar(w, controles);
            for (ui::TControl* c : controles) {
                if (!aberta(form)) return false;
                controle(form, *c, origem);
            }
            return aberta(form);
        });
        Roteiro.Origem = origem;
    }

    // The window walked on each tab of its tab sets too (a tab set shows
    // one of its panels at a time, as a page control its pages): the
    // controls each tab shows that an earlier walk did not reach.
    // With `continuar`, what an earlier call reached is not pressed again.
    void JanelaComAbas(ui::TCustomForm& form, bool continuar = false) {
        rtl::TFlagGuard g(lembrar_);
        if (!continuar) feitos_.clear();
        Janela(form);
        std::vector<ui::TTabSet*> abas;
        teste::PercorrerPaginas(form, [&](ui::TWinControl& w) {
            if (auto* t = dynamic_cast<ui::TTabSet*>(&w)) abas.push_back(t);
            return true;
        });
        for (ui::TTabSet* t : abas) {
            const int antes = t->TabIndex();
            for (int i = 0; i < t->Tabs().Count() && aberta(form); ++i) {
                if (i == antes || !t->UserSelect(i)) continue;
                ui::Application().ProcessMessages();
                Janela(form);
            }
            if (aberta(form)) t->UserSelect(antes);
        }
    }

    void Escrever(const std::string& arquivo) const {
        std::ofstream f(arquivo);
        for (const auto& [onde, janela] : Abertas) f << onde << " -> " << janela << "\n";
        f << Teclas << " teclas, " << Botoes << " botões\n";
    }

private:
    bool lembrar_ = false;            // skip what feitos_ holds
    std::set<std::string> feitos_;    // "Form.control[.column] F5" pressed or clicked in this window

    // Whether the key or click at `onde` is yet to be made in this walk.
    bool aFazer(const std::string& onde) { return !lembrar_ || feitos_.insert(onde).second; }

    // The control itself (PercorrerPaginas gives each windowed one) and the
    // graphic controls it holds, which the walk does not give.
    static void juntar(ui::TWinControl& w, std::vector<ui::TControl*>& lista) {
        lista.push_back(&w);
        for (int i = 0; i < w.ControlCount(); ++i)
            if (!w.Controls(i)->IsWinControl() && w.Controls(i)->Visible()) lista.push_back(w.Controls(i));
    }
    static bool aberta(ui::TCustomForm& form) { return teste::JanelaAberta(form); }
    static bool botaoDePesquisa(const ui::TControl& c) { return teste::BotaoDePesquisa(c); }
    static bool falha(const std::string& m) {
        for (const char* p : {"SQL", "Campo '", "Parâmetro '", "fora dos limites", "conjunto de dados", "não definida",
                              "Transação", "Erro desconhecido", "unknown", "Token", "Access violation", "std::",
                              "basic_string", "vector"})
            if (m.find(p) != std::string::npos) return true;
        return false;
    }

    void controle(ui::TCustomForm& form, ui::TControl& c, const std::string& origem) {
        if (!c.Visible() || !c.Enabled()) return;
        const std::string onde = form.Name() + "." + c.Name();
        if (dynamic_cast<ui::TButtonControl*>(&c) || dynamic_cast<ui::TSpeedButton*>(&c)) {
            if (!dynamic_cast<ui::TCheckBox*>(&c) && !dynamic_cast<ui::TRadioButton*>(&c) && botaoDePesquisa(c) &&
                aFazer(onde)) {
                ++Botoes;
                passo(origem, onde, [&] { c.Click(); });
            }
            return;
        }
        auto* w = dynamic_cast<ui::TWinControl*>(&c);
        if (!w || !w->CanFocus() || (w->ControlCount() > 0 && !dynamic_cast<ui::TDBGrid*>(w))) return;
        auto* grade = dynamic_cast<ui::TDBGrid*>(w);
        const int colunas = grade ? grade->Columns().Count() : 1;
        for (int col = 0; col < colunas; ++col) {
            std::string lugar = onde;
            if (grade) {
                if (!grade->Columns()[col]->Visible()) continue;
                lugar += "." + grade->Columns()[col]->FieldName();
            }
            for (ui::TKey k : {ui::VK_F5, ui::VK_F4, ui::VK_F6}) {
                if (!aberta(form) || !w->CanFocus()) return;
                const std::string tecla = lugar + " F" + std::to_string(k - ui::VK_F1 + 1);
                if (!aFazer(tecla)) continue;
                try {
                    w->SetFocus();
                    if (grade) grade->SetSelectedIndex(col);
                } catch (const std::exception&) {
                    return;   // a handler moved the focus away for good
                }
                ui::Application().ProcessMessages();
                ++Teclas;
                passo(origem, tecla, [&] { ui::SendKey(w, k); });
            }
        }
    }

    void passo(const std::string& origem, const std::string& onde, const std::function<void()>& fazer) {
        if (AntesDoPasso) AntesDoPasso();
        const size_t janelas = Roteiro.Janelas.size(), mensagens = Roteiro.Mensagens.size();
        // A popup menu the key or click opens waits for the user's choice:
        // it is closed as Esc closes it, its items told.
        auto menu = std::make_shared<std::vector<std::string>>();
        ui::Application().Post([menu] { *menu = ui::qt::ClosePopupMenu(); });
        Roteiro.Passo(origem + " › " + onde, fazer);
        std::string agora;
        for (size_t j = janelas; j < Roteiro.Janelas.size(); ++j)
            agora += (agora.empty() ? "" : ", ") + Roteiro.Janelas[j].Nome;
        if (!menu->empty()) {
            std::string itens;
            for (const std::string& i : *menu) itens += (itens.empty() ? "" : " | ") + i;
            agora += (agora.empty() ? "" : ", ") + ("menu (" + itens + ")");
        }
        // A key pressed again, in a window walked again in another state,
        // adds what it opened only where that differs.
        if (!agora.empty()) {
            std::string& a = Abertas[onde];
            if (a.empty()) a = agora;
            else if (a != agora) a += ", " + agora;
        }
        for (size_t m = mensagens; m < Roteiro.Mensagens.size(); ++m) {
            Minhas.insert(m);
            if (falha(Roteiro.Mensagens[m])) Falhas.push_back(Roteiro.Mensagens[m]);
        }
        Roteiro.Origem = origem;
    }
};

// The first column of the first row of a query on the program's database
// (its parameter :P, if any, given `p`).
std::string Consulta(const std::string& sql, const std::string& p = {}) {
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    tr.StartTransaction();
    db::TIBSQL q(bd, &tr);
    q.SQL().SetText(sql);
    if (!p.empty()) q.ParamByName("P")->SetAsString(p);
    q.ExecQuery();
    const std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    tr.Commit();
    return v;
}

// The note window one level down with a note in edit, which its searches
// need and a new database has none of: the shop's first note made as a
// clerk makes it, a client (also the seller and the supplier), a section, a unit, a tax rule
// and a product registered through their windows from the menu, a sale
// saved in its window, its note generated by the note window's "Novo" and
// put in edit by "Alterar"; then every key and search button of the window
// on each tab, and the recipient's search answered with the client, whose
// document and name it must fill in. Then a service (its tax rule the ISS)
// is sold, the sale walked in edit and its note, whose service the note's
// services' grid shows, walked in edit. Falhas names each step that failed.
class TNotaEmEdicao {
public:
    TNotaEmEdicao(TMenuPrincipal& menu, TInteracaoJanelas& interacao, teste::TRoteiroJanelas& roteiro,
                  TUmNivelAbaixo& interior)
        : menu_(menu), interacao_(interacao), roteiro_(roteiro), interior_(interior) {}
    std::vector<std::string> Falhas;

    static constexpr const char* kCPF = "123.456.789-09";
    static constexpr const char* kNome = "CLIENTE DA PRIMEIRA NOTA";

    void Fazer() {
        roteiro_.Origem = "(nota em edição)";
        const std::string pessoa = cadastrar("Pessoas1", "CODIGO", [](TDMCadastro& dm) {
            campo(dm, "NOME_RAZAOSOCIAL", kNome);
            campo(dm, "CPF_CNPJ", kCPF);
            campo(dm, "FUNCIONARIO", "1");
            campo(dm, "FORNECEDOR", "1");
            db::TDataSet& e = dynamic_cast<TDMPessoas&>(dm).dstPessoaEndereco;
            e.FieldByName("LOGRADOURO")->SetAsString("RUA DAS FLORES");
            e.FieldByName("NUMERO")->SetAsString("10");
            e.FieldByName("CEP")->SetAsString("01.001-000");
            // In the shop's state, whose tax rule the product is given.
            e.FieldByName("CIDADE")->SetAsString(
                Consulta("select first 1 CODIGO from CIDADES where UF = :P order by CODIGO", Parametros().GetUF()));
        });
        // The people window told her user: a new database's first use ends
        // with its first employee, and the shop logs in as her (a shop's
        // user already logged in goes on).
        if (!pessoa.empty() && !entrar()) return;
        const std::string secao =
            cadastrar("Sees1", "CODIGO", [](TDMCadastro& dm) { campo(dm, "DESCRICAO", "FERRAGENS"); });
        const std::string unidade = cadastrar("UnidadesdeMedida1", "UNIDADE", [](TDMCadastro& dm) {
            campo(dm, "UNIDADE", "FD");
            campo(dm, "DESCRICAO", "FARDO");
        });
        const std::string tributacao = cadastrar("Tributaes1", "CODIGO", [](TDMCadastro&) {});
        if (pessoa.empty() || secao.empty() || unidade.empty() || tributacao.empty()) return;
        // A product (or, of type 9, a service) registered in its window, and
        // a sale of it saved in the sale window.
        const auto produtoNovo = [&](const char* descricao, const char* tipo, const char* preco,
                                     const std::string& regra) {
            return cadastrar("ProdutosServios1", "CODIGO", [&](TDMCadastro& dm) {
                campo(dm, "DESCRICAO", descricao);
                if (*tipo) campo(dm, "TIPO", tipo);
                campo(dm, "SECAO", secao);
                campo(dm, "UNIDADE", unidade);
                campo(dm, "FORNECEDOR_CUSTO", pessoa);
                campo(dm, "PVISTA", preco);
                auto& p = dynamic_cast<TDMProdutos&>(dm);
                p.PrepararTributacaoEstado();
                p.dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsString(regra);
            });
        };
        const auto vendaNova = [&](const std::string& produto, const char* quantidade) {
            return cadastrar("SadasVendas1", "NUMERO", [&](TDMCadastro& dm) {
                campo(dm, "CLIENTE", pessoa);
                campo(dm, "FUNCIONARIO", pessoa);
                campo(dm, "PRAZO", Consulta("select min(CODIGO) from PRAZOS"));
                db::TDataSet& d = dynamic_cast<TDMCadastro1xN&>(dm).TabelaDetalhe;
                d.Append();
                d.FieldByName("PRODUTO")->SetAsString(produto);
                d.FieldByName("QUANT")->SetAsString(quantidade);
                d.Post();
            });
        };
        const std::string produto = produtoNovo("PARAFUSO SEXTAVADO", "", "25", tributacao);
        if (produto.empty()) return;
        const std::string venda = vendaNova(produto, "2");
        if (!venda.empty()) nota(venda, pessoa);
        if (!comissaoEExecutores()) return;
        // The service's tax rule: the ISS (its incidence), as a shop selling
        // services registers it.
        const std::string iss =
            cadastrar("Tributaes1", "CODIGO", [](TDMCadastro& dm) { campo(dm, "INCIDENCIA", "2"); });
        if (iss.empty()) return;
        const std::string servico = produtoNovo("INSTALACAO DE PORTAO", "9", "80", iss);
        if (servico.empty()) return;
        const std::string vendaServico = vendaNova(servico, "1");
        if (vendaServico.empty()) return;
        vendaEmEdicao(vendaServico);
        notaDeServico(vendaServico);
    }

private:
    TMenuPrincipal& menu_;
    TInteracaoJanelas& interacao_;
    teste::TRoteiroJanelas& roteiro_;
    TUmNivelAbaixo& interior_;

    // "Trocar usuário" to the user the people window told, whose first
    // login asks her for a password of her own.
    bool entrar() {
        if (Usuario.Codigo > 0) return true;
        std::smatch m;
        static const std::regex usuario("Matrícula: *([0-9A-Za-z]+)[\\r\\n]+Senha inicial: *([^\\r\\n]+)");
        std::string matricula, senha;
        for (const std::string& t : roteiro_.Mensagens)
            if (std::regex_search(t, m, usuario)) matricula = m[1], senha = m[2];
        if (matricula.empty()) return true;   // (an account that registers no user)
        interacao_.Responder = [&](ui::TCustomForm& form) {
            auto* acesso = dynamic_cast<TFormAcesso*>(&form);
            if (!acesso) return false;
            ui::TypeText(acesso->edMatricula, matricula);
            ui::TypeText(acesso->edSenha, senha);
            acesso->BtOK->Click();
            if (acesso->MudandoSenha()) {
                ui::TypeText(acesso->edNovaSenha, "Nova-senha-1");
                ui::TypeText(acesso->edConfirmacao, "Nova-senha-1");
                acesso->BtOK->Click();
            }
            if (form.ModalResult() == ui::mrNone) form.SetModalResult(ui::mrCancel);
            return true;
        };
        try {
            menu_.Executar("TrocarUsurio1");
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string("TrocarUsurio1: ") + e.what());
        }
        ui::Application().ProcessMessages();
        interacao_.Responder = nullptr;
        if (Usuario.Codigo > 0) return true;
        Falhas.push_back("the employee " + matricula + " could not log in");
        return false;
    }

    static void campo(TDMCadastro& dm, const char* nome, const std::string& valor) {
        dm.TabelaPrincipal.FieldByName(nome)->SetAsString(valor);
    }

    // The messages met since `desde`, for a failure's text.
    std::string mensagens(size_t desde) const {
        std::string t;
        for (size_t m = desde; m < roteiro_.Mensagens.size(); ++m) t += " | " + roteiro_.Mensagens[m];
        return t;
    }

    // The register window a menu item opens.
    TFormMCadastro* abrir(const char* item) {
        std::set<ui::TCustomForm*> antes;
        for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
        try {
            menu_.Executar(item);
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string(item) + ": " + e.what());
        }
        ui::Application().ProcessMessages();
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (!antes.count(ui::Screen().Forms(i)))
                if (auto* f = dynamic_cast<TFormMCadastro*>(ui::Screen().Forms(i))) return f;
        return nullptr;
    }

    static void fechar(TFormMCadastro* f) {
        try {
            if (db::InEditModes(f->GetDM()->TabelaPrincipal.State())) f->BtDesistir->Click();
        } catch (const std::exception&) {
        }
        ui::Free(f);
        ui::Application().ProcessMessages();
    }

    // "Novo" in the register of a menu item, what the clerk types, "Gravar":
    // the saved row's `chave`, empty (and a failure) when it was not saved.
    std::string cadastrar(const char* item, const char* chave, const std::function<void(TDMCadastro&)>& preencher) {
        const size_t desde = roteiro_.Mensagens.size();
        TFormMCadastro* f = abrir(item);
        if (!f) {
            Falhas.push_back(std::string(item) + ": no register window opened" + mensagens(desde));
            return {};
        }
        TDMCadastro& dm = *f->GetDM();
        std::string valor;
        try {
            f->BtNovo->Click();
            ui::Application().ProcessMessages();
            preencher(dm);
            f->BtGravar->Click();
            ui::Application().ProcessMessages();
            if (!db::InEditModes(dm.TabelaPrincipal.State())) valor = dm.TabelaPrincipal.FieldByName(chave)->AsString();
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string(item) + ": " + e.what());
        }
        if (valor.empty()) Falhas.push_back(std::string(item) + ": not saved" + mensagens(desde));
        fechar(f);
        return valor;
    }

    // The commission by value, changed in the sale, and the executors of
    // services chosen in Parâmetros and saved, as a shop paying them does:
    // the sale window opened next is walked as the menu's, with their
    // columns and keys.
    bool comissaoEExecutores() {
        const size_t desde = roteiro_.Mensagens.size();
        bool salvo = false;
        std::set<std::string> feitas;
        // (The window is modal.)
        interacao_.Responder = [&](ui::TCustomForm& form) {
            auto* p = dynamic_cast<TFormMCadastro*>(&form);
            if (!p || form.Name() != "FormParametros") return false;
            for (int i = 0; i < p->ComponentCount(); ++i) {
                if (auto* m = dynamic_cast<ui::TCheckBox*>(p->Components(i));
                    m && (m->Caption() == "Lançar comissão por valor" || m->Caption() == "Alterar comissão na venda")) {
                    if (!m->Checked()) m->Toggle();
                    feitas.insert(m->Caption());
                }
                if (auto* g = dynamic_cast<ui::TDBRadioGroup*>(p->Components(i));
                    g && g->Caption() == "Comissão de serviços:" && g->Items().IndexOf("Funcionário") >= 0) {
                    g->SetItemIndex(g->Items().IndexOf("Funcionário"));
                    feitas.insert(g->Caption());
                }
            }
            p->BtGravar->Click();
            salvo = !db::InEditModes(p->GetDM()->TabelaPrincipal.State());
            if (form.Visible() && form.ModalResult() == ui::mrNone) form.SetModalResult(ui::mrOk);
            return true;
        };
        try {
            menu_.Executar("Parmetros1");
            ui::Application().ProcessMessages();
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string("Parmetros1: ") + e.what());
        }
        interacao_.Responder = nullptr;
        if (feitas.size() != 3) Falhas.push_back("Parmetros1: the commission's options not found");
        if (!salvo) {
            Falhas.push_back("Parmetros1: not saved" + mensagens(desde));
            return false;
        }
        roteiro_.Passo("SadasVendas1 (comissão por valor, executores)", [&] { menu_.Executar("SadasVendas1"); });
        roteiro_.Origem = "(nota em edição)";
        return true;
    }

    // The sale of a service put in edit from the sale window ("Alterar"),
    // its commission changed to "Por Produto" in its box as a clerk paying
    // by item does, and the window walked: its item, a service, takes an
    // executor (F5 on the executor's columns) and a commission in money (F4,
    // the percentage), which a new sale's empty grid, or a product's item,
    // or a commission by sale (the item's read-only), never offer.
    void vendaEmEdicao(const std::string& venda) {
        const size_t desde = roteiro_.Mensagens.size();
        auto* janela = dynamic_cast<TFormVendas*>(abrir("SadasVendas1"));
        if (!janela) {
            Falhas.push_back("SadasVendas1: no sale window opened" + mensagens(desde));
            return;
        }
        TDMCadastro& dm = *janela->GetDM();
        try {
            if (!dm.Localizar("NUMERO", venda)) Falhas.push_back("SadasVendas1: the sale " + venda + " not found");
            janela->BtAlterar->Click();
            ui::Application().ProcessMessages();
            const int porProduto = janela->cbTipoComissao->Items().IndexOf("Por Produto");
            if (porProduto >= 0 && janela->cbTipoComissao->Enabled()) janela->cbTipoComissao->UserSelect(porProduto);
            if (dm.TabelaPrincipal.FieldByName("TIPOCOM")->AsString() != "P")
                Falhas.push_back("SadasVendas1: \"Por Produto\" not chosen in the commission's box");
            ui::Application().ProcessMessages();
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string("SadasVendas1: ") + e.what());
        }
        if (dm.TabelaPrincipal.State() != db::TDataSetState::dsEdit) {
            Falhas.push_back("SadasVendas1: the sale is not in edit after \"Alterar\"" + mensagens(desde));
            fechar(janela);
            return;
        }
        roteiro_.Origem = "(venda de serviço em edição)";
        roteiro_.Registrar(*janela);
        interior_.JanelaComAbas(*janela);
        roteiro_.Origem = "(nota em edição)";
        fechar(janela);
    }

    // The sale's note generated by the note window's "Novo" and put in edit
    // by "Alterar": the window, or null (a failure told, the window closed).
    TFormNotasFiscais* notaEmEdicao(const std::string& venda) {
        const size_t desde = roteiro_.Mensagens.size();
        auto* janela = dynamic_cast<TFormNotasFiscais*>(abrir("NotasFiscais1"));
        if (!janela) {
            Falhas.push_back("NotasFiscais1: no note window opened" + mensagens(desde));
            return nullptr;
        }
        TDMCadastro& dm = *janela->GetDM();
        bool gerada = false;
        interacao_.Responder = [&](ui::TCustomForm& form) {
            auto* d = dynamic_cast<TdlgGerarNotaFiscal*>(&form);
            if (!d) return false;
            roteiro_.Registrar(form);
            d->framePedido->EDNumero->SetFocus();
            ui::TypeText(d->framePedido->EDNumero, venda);
            d->btnGerar->Click();
            gerada = form.ModalResult() == ui::mrOk;
            if (!gerada) form.SetModalResult(ui::mrCancel);
            return true;
        };
        try {
            janela->BtNovo->Click();
            ui::Application().ProcessMessages();
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string("NotasFiscais1: ") + e.what());
        }
        interacao_.Responder = nullptr;
        if (!gerada || !dm.TabelaPrincipal.Active() || dm.TabelaPrincipal.IsEmpty()) {
            Falhas.push_back("NotasFiscais1: no note generated from the sale " + venda + mensagens(desde));
            fechar(janela);
            return nullptr;
        }
        try {
            janela->BtAlterar->Click();
            ui::Application().ProcessMessages();
        } catch (const std::exception& e) {
            roteiro_.Mensagens.push_back(std::string("NotasFiscais1: ") + e.what());
        }
        if (dm.TabelaPrincipal.State() != db::TDataSetState::dsEdit) {
            Falhas.push_back("NotasFiscais1: the note is not in edit after \"Alterar\"" + mensagens(desde));
            fechar(janela);
            return nullptr;
        }
        return janela;
    }

    // The note of the service's sale in edit, on its services' tab: F5 on
    // the service's city of occurrence (or its state) searches the cities.
    void notaDeServico(const std::string& venda) {
        TFormNotasFiscais* janela = notaEmEdicao(venda);
        if (!janela) return;
        if (janela->DMNotas().dstServicos.IsEmpty())
            Falhas.push_back("NotasFiscais1: the note of the service's sale " + venda + " has no service");
        if (!janela->tsItens->UserSelect(1)) Falhas.push_back("the tab \"Serviços\" did not open");
        ui::Application().ProcessMessages();
        roteiro_.Origem = "(nota de serviço em edição)";
        roteiro_.Registrar(*janela);
        interior_.JanelaComAbas(*janela);
        roteiro_.Origem = "(nota em edição)";
        fechar(janela);
    }

    // The sale's note from the note window, in edit, walked.
    void nota(const std::string& venda, const std::string& pessoa) {
        TFormNotasFiscais* janela = notaEmEdicao(venda);
        if (!janela) return;
        roteiro_.Registrar(*janela);
        interior_.JanelaComAbas(*janela);
        // The delivery place's boxes, ticked as different from the
        // recipient's address first, as a clerk does before typing it.
        if (janela->tsEndereco->UserSelect(1)) {
            janela->chkLocalEntrega->Toggle();
            ui::Application().ProcessMessages();
            interior_.JanelaComAbas(*janela, true);
        } else {
            Falhas.push_back("the tab \"Local de entrega\" did not open");
        }
        roteiro_.Origem = "(nota em edição)";
        janela->tsEndereco->UserSelect(0);
        ui::Application().ProcessMessages();
        destinatario(*janela, pessoa);
        fechar(janela);
    }

    // F5 in the recipient's document, the client chosen in the search: the
    // note takes the client's document and name.
    void destinatario(TFormNotasFiscais& janela, const std::string& pessoa) {
        db::TDataSet& nota = janela.GetDM()->TabelaPrincipal;
        if (!db::InEditModes(nota.State())) {
            Falhas.push_back("the walk left the note's edit");
            return;
        }
        bool escolhida = false;
        interacao_.Responder = [&](ui::TCustomForm& form) {
            auto* p = dynamic_cast<TFormPesquisar*>(&form);
            if (!p) return false;
            p->Pesquisar();
            escolhida = p->QyPesquisa().Locate("CODIGO", rtl::Variant(std::stoi(pessoa)));
            if (escolhida) p->BtnOKClick();
            else form.SetModalResult(ui::mrCancel);
            return true;
        };
        try {
            nota.FieldByName("CPFCNPJ_DESTINATARIO")->Clear();
            nota.FieldByName("NOME_DESTINATARIO")->Clear();
            janela.edCPFCNPJ->SetFocus();
            ui::Application().ProcessMessages();
            ui::SendKey(janela.edCPFCNPJ, ui::VK_F5);
            ui::Application().ProcessMessages();
        } catch (const std::exception& e) {
            Falhas.push_back(std::string("F5 in the recipient's document: ") + e.what());
        }
        interacao_.Responder = nullptr;
        if (!escolhida) Falhas.push_back("F5 in the recipient's document: no search with the client " + pessoa);
        const std::string tem = nota.FieldByName("CPFCNPJ_DESTINATARIO")->AsString() + " " +
                                nota.FieldByName("NOME_DESTINATARIO")->AsString();
        if (tem != std::string(kCPF) + " " + kNome)
            Falhas.push_back("F5 in the recipient's document filled \"" + tem + "\", not the client's");
    }
};

}  // namespace

TEST(JanelasQUARVERP, CadaJanelaDoMenuComSuasPaginasPassaNaVerificacao) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::ResetApplication();
    // The previous release's database, named as the user's own.
    const bool anterior = std::getenv("QUARV_JANELAS_BASE_ANTERIOR") != nullptr;
    const std::string baseAnterior = db::test::TempFolder() + "/loja-anterior.fdb";
    if (anterior) {
        teste::CriarLojaAnterior(baseAnterior);
        TConfiguracaoCaminhoBDIni().GravarBaseUsuario(baseAnterior);
    }
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoJanelas>(roteiro);
    interacao->Entrar = anterior;
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    auto ini = RegistrarQUARVERP();
    ini.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(interacao);
    };
    int itens = 0;
    // The amounts typed into every money control, a register's in a new record.
    teste::TDigitacaoValores valores(roteiro);
    TFiltrosProduto filtros;
    // The dates typed and pasted into every date control, a register's in a
    // new record which is then saved.
    teste::TDigitacaoDatas datas(roteiro, [] { return DMDados ? &DMDados->BDDados : nullptr; });
    interacao->Datas = &datas;
    TUmNivelAbaixo interior(roteiro);
    interior.AntesDoPasso = [&] { interacao->Saindo = false; };
    interacao->DasTeclas = &interior.Minhas;
    roteiro.AposRegistrar = [&](ui::TCustomForm& form) {
        if (interior.Dentro) return;   // a window a key or button opened: pictured only
        const std::string origem = roteiro.Origem;
        roteiro.Origem = origem + " (novo registro)";
        // A new record refused (no employee yet to be its responsible) leaves
        // the window as it opened, walked all the same.
        try {
            if (NovoRegistro(form)) roteiro.Registrar(form);
        } catch (const std::exception& e) {
            roteiro.Mensagens.push_back(roteiro.Origem + ": " + e.what());
        }
        valores.Janela(form);
        filtros.Janela(form);
        datas.Janela(form);
        roteiro.Origem = origem;
        interior.Janela(form);
    };
    roteiro.AntesDeFecharModal = [&](ui::TCustomForm& form) {
        if (interior.Dentro) return;
        valores.Janela(form);
        datas.Janela(form);
        interior.Janela(form);
    };
    ui::Application().Post([&] {
        ui::TCustomForm* principal = ui::Application().MainForm();
        ASSERT_NE(principal, nullptr);
        roteiro.Origem = "(início)";
        roteiro.Registrar(*principal);
        TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
        ASSERT_NE(menu, nullptr);
        teste::ReativarDescontinuados(*principal);
        // The public company look-up that Parâmetros and the registers call
        // (F4 on a CNPJ, "Consultar CNPJ") answers here from a port of this
        // machine that nothing serves: the walk meets its failure without
        // leaving the machine.
        ASSERT_NE(DMDados, nullptr);
        for (const char* chave : {"parametros.consulta_cnpj.url_cnpjws", "parametros.consulta_cnpj.url_receitaws"})
            GravarConfiguracao(chave, TipoConfigTexto, rtl::Variant(std::string("https://127.0.0.1:1")),
                               &DMDados->BDDados);
        LiberarParametros();
        for (const TItemMenuPrincipal& item : ItensMenuPrincipal()) {
            // Sub-menus open nothing; disabled items ("Nenhuma") are the
            // menu's own, greyed out.
            if (item.Abertura == TAbertura::Submenu || item.Abertura == TAbertura::Nenhuma) continue;
            if (kFora.count(item.Nome)) continue;
            if (!TelaDisponivel(item.Nome)) {
                ADD_FAILURE() << item.Nome << " (\"" << item.Caption << "\"): no window registered";
                continue;
            }
            ++itens;
            const size_t janelas = roteiro.Janelas.size(), mensagens = roteiro.Mensagens.size();
            const auto abrir = [&] { roteiro.Passo(item.Nome, [&] { menu->Executar(item.Nome); }); };
            if (kDoAdministrador.count(item.Nome)) quarv::vigia::ComoAdministradorDaEstacao(abrir);
            else abrir();
            const auto esperada = kComMensagem.find(item.Nome);
            for (size_t m = mensagens; m < roteiro.Mensagens.size(); ++m) {
                const std::string& msg = roteiro.Mensagens[m];
                if (esperada != kComMensagem.end() && msg.find(esperada->second) != std::string::npos) continue;
                if (interior.Minhas.count(m)) continue;
                ADD_FAILURE() << "message while opening " << msg;
            }
            if (!kSemJanela.count(item.Nome) && roteiro.Janelas.size() == janelas)
                ADD_FAILURE() << item.Nome << " (\"" << item.Caption << "\"): no window opened";
        }
        for (const std::string& f : datas.ConferirDatasGravadas()) ADD_FAILURE() << f;
        TNotaEmEdicao nota(*menu, *interacao, roteiro, interior);
        nota.Fazer();
        for (const std::string& f : nota.Falhas) ADD_FAILURE() << "the note in edit: " << f;
        for (const std::string& f : datas.Compra(*menu)) ADD_FAILURE() << "the purchase on term: " << f;
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    roteiro.EscreverListas();
    valores.Escrever(Pasta() + "/valores.txt");
    datas.Escrever(Pasta() + "/datas.txt");
    interior.Escrever(Pasta() + "/interior.txt");
    for (const std::string& f : interior.Falhas) ADD_FAILURE() << "fault one level into a window: " << f;
    // The walk reached into the windows: each key and button of the
    // windows' key tables opened what the table says.
    std::ifstream teclas(QUARV_TECLAS_DAS_JANELAS);
    int linhas = 0;
    for (std::string linha; std::getline(teclas, linha);) {
        const size_t seta = linha.find(" -> ");
        if (linha.empty() || linha[0] == '#' || seta == std::string::npos) continue;
        ++linhas;
        const std::string onde = linha.substr(0, seta), janela = linha.substr(seta + 4);
        const auto a = interior.Abertas.find(onde);
        EXPECT_TRUE(a != interior.Abertas.end() && a->second == janela)
            << onde << " opened " << (a == interior.Abertas.end() ? "nothing" : a->second) << ", not " << janela;
    }
    EXPECT_GE(linhas, 20) << "apps/teclas-das-janelas.txt not read";
    EXPECT_GT(itens, 0);
    EXPECT_GE(valores.Controles, 40) << "the money controls the walk typed into";
    // Among them the items' quantities of a sale, a purchase, an exchange, a
    // transfer and a stock adjustment, typed into their grids.
    for (const char* c : {"FormVendas.GrdDetalhe.QUANT", "FormCompras.GrdDetalhe.QUANT", "FormTrocas.GrdDetalhe.QUANTIDADE",
                          "FormTransferencias.GrdDetalhe.QUANT", "FormAjuste.GrdDetalhe.ESTOQUEREAL"})
        EXPECT_TRUE(valores.Digitados.count(c)) << c << " not typed into";
    // Among the dates of money the instalments of a purchase: the first due
    // date of "Parcelar" and an instalment's own;
    // and the dates of the dialogs of stock zeroed and of the cash day closed.
    for (const char* c : {"dlgParcelar.edData1VEncimento", "FormCompras.edDataVencto", "dlgZerarEstoque.edData",
                          "FormManutencaoConta.edData"})
        EXPECT_TRUE(datas.DeDinheiro.count(c)) << c << " not typed into";
    EXPECT_FALSE(datas.Gravadas.empty()) << "no window of money saved after the typing";
    EXPECT_FALSE(datas.NoUltimoDia.empty()) << "no date of money stored on the day last typed";
    for (const std::string& f : filtros.Falhas) ADD_FAILURE() << f;
    EXPECT_GE(filtros.Janelas.size(), 12u) << "the windows with a product filter the walk typed into";
    if (anterior)
        for (const std::string& f : teste::ConferirLojaAtualizada(baseAnterior)) ADD_FAILURE() << f;
}

// The keys the key tables give the windows walked one level down
// (apps/teclas-pedidas.txt): each is a line of the walk's table, saying what
// it opens, or is named there as not reached yet, with its reason, and is
// then in no line of the table.
TEST(JanelasQUARVERP, CadaTeclaDasTabelasDasJanelasPercorridasEstaNaTabelaDoPercurso) {
    std::set<std::string> tabela;
    std::ifstream teclas(QUARV_TECLAS_DAS_JANELAS);
    for (std::string linha; std::getline(teclas, linha);)
        if (const size_t seta = linha.find(" -> "); !linha.empty() && linha[0] != '#' && seta != std::string::npos)
            tabela.insert(linha.substr(0, seta));
    ASSERT_GE(tabela.size(), 20u) << "apps/teclas-das-janelas.txt not read";
    std::ifstream pedidas(std::filesystem::path(QUARV_TECLAS_DAS_JANELAS).parent_path() / "teclas-pedidas.txt");
    static const std::regex forma("Form[A-Za-z]+\\.[A-Za-z0-9]+(\\.[A-Z_0-9]+)? F[0-9]+");
    int lidas = 0;
    for (std::string linha; std::getline(pedidas, linha);) {
        if (linha.empty() || linha[0] == '#') continue;
        ++lidas;
        const size_t motivo = linha.find(" -- ");
        const std::string tecla = linha.substr(0, motivo);
        EXPECT_TRUE(std::regex_match(tecla, forma)) << "not a window, a control and a key: " << linha;
        if (motivo == std::string::npos)
            EXPECT_TRUE(tabela.count(tecla)) << tecla << ": in no line of the walk's table";
        else
            EXPECT_FALSE(tabela.count(tecla)) << tecla << " is in the walk's table: \"" << linha.substr(motivo + 4)
                                              << "\" no longer holds";
    }
    EXPECT_GE(lidas, 30) << "apps/teclas-pedidas.txt not read";
}
