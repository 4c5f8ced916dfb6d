/*
 * Builds and drives the registration window for people, who may be clients, suppliers, employees,
 * carriers and more at once. The constructors create the pages in code through a small row-by-row
 * layout helper; FormCreate then links the data sources to the data module's datasets, so no
 * handler that needs data can work before it. From there, dataset events decide which captions,
 * tabs and buttons apply, while clicks and keys are mostly passed on to the data module.
 * FDestruindo silences events during teardown, and FReconstruindo keeps changes the code makes to
 * the address tabs from being taken for user choices.
 */
#include "registers/ContatosForm.h"

#include <string_view>

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoFormaPagtoFrame.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesProdutos.h"
#include "framework/InterfacesVendas.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Graphics.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Cidades.h"
#include "registers/ContatosDados.h"
#include "registers/Paises.h"
#include "registers/EquipesFuncionarios.h"
#include "registers/HistoricoPessoa.h"
#include "registers/UnitBancos.h"
#include "registers/UnitPrazos.h"
#include "registers/UnitPrecos.h"

namespace quarv {

using db::TDataSource;

namespace {

// The null test comes first, so a caller may pass a missing dataset and get false. Insert and edit
// states both count as editing, where the state test is done by db::InEditModes.
bool editando(const db::TDataSet* d) { return d && d->Active() && db::InEditModes(d->State()); }

void indisponivel() { ui::MessageDlg(MsgTelaIndisponivel, ui::mtInformation, ui::mbOK); }

// F6: the register of a menu screen, when the user's menu allows it.
void abrirTela(const TTela* tela) {
    // The wrapper tests false when the screen cannot be opened, and then the key press simply does
    // nothing: no message and no exception.
    TFormRelacionado r(tela);
    if (r) MostrarFormCadastro(r.Classe);
}

// Room a caption takes in the interface font (a generous 6 px a character),
// so that a field is never narrower than its label.
int larguraTexto(const std::string& texto) { return 6 * rtl::Length(texto) + 2; }

// Places the controls of one page row by row: a field is its label above
// its box (40 px a row); inside a group box the rows start at the group's
// client area, below its title.
class TMontador {
public:
    // The starting x is kept twice: x_ moves right as controls are placed, while x0_ stays put and
    // is where Linha returns. The defaults leave an 8 px margin; a group box usually passes y = 0
    // because its rows start right below the title.
    TMontador(TFormContatos& f, ui::TWinControl* pai, int x = 8, int y = 8) : f_(f), pai_(pai), x0_(x), x_(x), y_(y) {}
    // Closes the current row. The caller gives the height of what it just placed plus a gap, since
    // the builder does not track heights: a one-row option group is 50 px high, so rows holding
    // one pass 54 or 56 instead of 40.
    void Linha(int altura = 40) {
        y_ += altura;
        x_ = x0_;
    }
    ui::TLabel* Rotulo(const std::string& nome, const std::string& texto) {
        return RotuloCadastro(f_, pai_, nome, texto, x_, y_);
    }
    // The label is named "lb" plus the box name without its first two letters, so edNome gets
    // lbNome. AplicarVisibilidade finds labels again by that rule, so a box named without a
    // two-letter prefix would lose its label. Pass lb when the caption has to change or be
    // disabled later.
    ui::TDBEdit* Campo(const std::string& nome, const std::string& rotulo, TDataSource& ds, const std::string& campo,
                       int largura, ui::TLabel** lb = nullptr) {
        ui::TLabel* l = RotuloCadastro(f_, pai_, "lb" + nome.substr(2), rotulo, x_, y_);
        if (lb) *lb = l;
        auto* e = caixa<ui::TDBEdit>(nome, ds, campo, largura, 16, larguraTexto(rotulo));
        e->Campo = ui::CampoDoRotulo(rotulo);
        return e;
    }
    // Same label rule and same advance as Campo, but the box offers a list, which the caller
    // fills.
    ui::TDBComboBox* Combo(const std::string& nome, const std::string& rotulo, TDataSource& ds,
                           const std::string& campo, int largura) {
        RotuloCadastro(f_, pai_, "lb" + nome.substr(2), rotulo, x_, y_);
        return caixa<ui::TDBComboBox>(nome, ds, campo, largura, 16, larguraTexto(rotulo));
    }
    // A box without a label of its own, dy below the row's top.
    ui::TDBEdit* Caixa(const std::string& nome, TDataSource& ds, const std::string& campo, int largura, int dy) {
        // Passing 0 as the caption width makes the advance depend on the box alone. In the vision
        // groups this keeps the second row under the first, as the captions there are narrower
        // than their boxes.
        return caixa<ui::TDBEdit>(nome, ds, campo, largura, dy, 0);
    }
    // Advances by the box width alone, so the caption is expected to be shorter than the memo. The
    // height is free, and the next Linha must cover it: the 80 px memo of the references page is
    // followed by a 104 px row, 16 of which go to the caption.
    ui::TDBMemo* Memo(const std::string& nome, const std::string& rotulo, TDataSource& ds, const std::string& campo,
                      int largura, int altura) {
        RotuloCadastro(f_, pai_, "lb" + nome.substr(2), rotulo, x_, y_);
        auto* m = ui::Place<ui::TDBMemo>(pai_, &f_, nome, x_, y_ + 16, largura, altura);
        m->SetDataSource(&ds);
        m->SetDataField(campo);
        x_ += largura + 8;
        return m;
    }
    // The box sits 16 px below the row's top, level with the edits beside it. sim and nao are the
    // stored texts for checked and unchecked, and they differ by column: "1"/"0" for the person's
    // roles, "S"/"N" for several employee flags.
    ui::TDBCheckBox* Marca(const std::string& nome, const std::string& texto, TDataSource& ds,
                           const std::string& campo, const char* sim, const char* nao, int largura = 110) {
        auto* c = ui::Place<ui::TDBCheckBox>(pai_, &f_, nome, x_, y_ + 16, largura, 19, texto);
        c->SetDataSource(&ds);
        c->SetDataField(campo);
        c->ValueChecked = sim;
        c->ValueUnchecked = nao;
        x_ += largura + 4;
        return c;
    }
    // Items and values are filled in step, so position n of one belongs to position n of the
    // other. The row count rounds up: 7 items in 4 columns give (7 + 3) / 4 = 2 rows and a height
    // of 32 + 36 = 68 px, which is why such a group is followed by Linha(74).
    ui::TDBRadioGroup* Opcoes(const std::string& nome, const std::string& titulo, TDataSource& ds,
                              const std::string& campo, std::initializer_list<std::pair<const char*, const char*>> itens,
                              int largura, int colunas = 1) {
        // The title and the frame take 32 px, each row of items 18.
        const int linhas = (static_cast<int>(itens.size()) + colunas - 1) / colunas;
        auto* r = ui::Place<ui::TDBRadioGroup>(pai_, &f_, nome, x_, y_, largura, 32 + linhas * 18, titulo);
        r->SetColumns(colunas);
        for (const auto& [texto, valor] : itens) {
            r->Items().Add(texto);
            r->Values().Add(valor);
        }
        r->SetDataSource(&ds);
        r->SetDataField(campo);
        x_ += largura + 8;
        return r;
    }
    // The button is 23 px high and starts 15 px below the row's top, one pixel above the 21 px
    // edits and one below them, so it looks centred on their line. The action takes no arguments;
    // the sender is dropped.
    ui::TButton* Botao(const std::string& nome, const std::string& texto, int largura, std::function<void()> acao) {
        auto* b = ui::Place<ui::TButton>(pai_, &f_, nome, x_, y_ + 15, largura, 23, texto);
        b->OnClick = [acao](ui::TObject*) { acao(); };
        x_ += largura + 8;
        return b;
    }
    // Returns the box so that a second TMontador can fill it, with coordinates counted from the
    // group's own client area. This builder only advances past it horizontally.
    ui::TGroupBox* Grupo(const std::string& nome, const std::string& titulo, int largura, int altura) {
        auto* g = ui::Place<ui::TGroupBox>(pai_, &f_, nome, x_, y_, largura, altura, titulo);
        x_ += largura + 8;
        return g;
    }
    // Adds one column per field name in the order given; titulos later addresses the columns by
    // that same order.
    ui::TDBGrid* Grade(const std::string& nome, TDataSource& ds, std::initializer_list<const char*> colunas,
                       int largura, int altura) {
        auto* g = ui::Place<ui::TDBGrid>(pai_, &f_, nome, x_, y_, largura, altura);
        g->SetDataSource(&ds);
        for (const char* c : colunas) g->Columns().Add()->SetFieldName(c);
        x_ += largura + 8;
        return g;
    }
    // Avancar and Em are for controls that were placed without this builder: the first skips the
    // room they took, the second goes back to a fixed x so that two controls can share one place.
    void Avancar(int dx) { x_ += dx; }
    void Em(int x) { x_ = x; }
    int X() const { return x_; }
    int Y() const { return y_; }

private:
    // A data box dy below the row's top; the next one starts past it or past
    // its label, whichever is wider.
    template <class T>
    T* caixa(const std::string& nome, TDataSource& ds, const std::string& campo, int largura, int dy, int rotulo) {
        // Data source first, then the field name, for each box type. The field name may be empty,
        // as for the vision boxes, which get their column later from AplicarLayoutVisao.
        auto* e = ui::Place<T>(pai_, &f_, nome, x_, y_ + dy, largura, 21);
        e->SetDataSource(&ds);
        e->SetDataField(campo);
        // Example: the caption "Data de nascimento:" has 19 characters, so it takes 6 * 19 + 2 =
        // 116 px. Above a 90 px box the next control starts 116 + 8 = 124 px further on, not 98,
        // and the two captions do not collide.
        x_ += std::max(largura, rotulo) + 8;
        return e;
    }
    // The form owns the controls placed here, while pai_ is only where they are shown. The builder
    // owns nothing, so it can be a local variable that goes away once the page is laid out.
    TFormContatos& f_;
    ui::TWinControl* pai_;
    int x0_, x_, y_;
};

// Titles and widths of a grid's columns (the titles shown before its data
// set is open, too).
void titulos(ui::TDBGrid* g, std::initializer_list<std::pair<const char*, int>> colunas) {
    // Titles are matched to columns by position, so the columns must already exist and the list
    // must not be longer than they are. The index moves on in the second statement, after both
    // have used the same column.
    int i = 0;
    for (const auto& [titulo, largura] : colunas) {
        g->Columns()[i]->Title.Caption = titulo;
        g->Columns()[i++]->SetWidth(largura);
    }
}

// The form owns the page, and attaching it to PCEdicao puts it among the tabs. Pages are therefore
// attached in the order in which the montar methods call this, which follows the numbers in their
// captions.
ui::TTabSheet* pagina(TFormMCadastro& f, const std::string& nome, const std::string& titulo) {
    auto* t = new ui::TTabSheet(&f);
    t->SetName(nome);
    t->SetCaption(titulo);
    t->SetPageControl(f.PCEdicao);
    return t;
}

// A look-up panel laid out as a field: caption on top, code, name, search.
TframeEdicaoCampoEstrangeiro* painel(TFormContatos& f, ui::TWinControl* pai, const std::string& nome, int x, int y) {
    return ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(pai, &f, nome, x, y);
}

// A look-up panel on one line, its caption before the boxes: the panel is
// widened (its boxes keep to its right edge) until its first box starts
// at x = 110, and the caption starts at its left edge.
void emLinha(TframeEdicaoCampoEstrangeiro* p, ui::TWinControl* pai, const std::string& nome, int x, int y) {
    constexpr int inicioCaixas = 110;
    p->SetName(nome);
    // Placed by hand: its width depends on where its boxes lie once it is on the page.
    p->SetParent(pai);
    // Starts from the panel's full width, so the search for the leftmost visible control has a
    // value to shrink. The caption is left out because it is moved separately, and hidden controls
    // are left out because they would give a start nobody sees.
    int primeira = p->Width();
    for (int i = 0; i < p->ControlCount(); ++i)
        if (ui::TControl* c = p->Controls(i); c != p->lbCaption && c->Visible()) primeira = std::min(primeira, c->Left());
    // Example: if the first box lies at x = 70, the panel grows by 110 - 70 = 40 px and the boxes,
    // held to the right edge, move to 110. Panels treated this way line up their boxes whatever
    // their own widths were.
    p->SetBounds(x, y, p->Width() + inicioCaixas - primeira, p->Height());
    p->lbCaption->SetLeft(0);
}

}  // namespace

TFormContatos::TFormContatos(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

// Takes a ready data module. DM() later casts it without a check, so the object passed here has to
// be a TDMContatos, even though the parameter has the base type.
TFormContatos::TFormContatos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Raised before the members and the owned controls are torn down, since closing datasets can still
// raise events. The handlers that test it return before touching controls or the data module.
TFormContatos::~TFormContatos() { FDestruindo = true; }

// An unchecked cast and dereference: FDM must be set and must be a TDMContatos, which CriarDM
// ensures when the form makes its own. Methods that may run earlier, such as AplicarVisibilidade,
// test FDM before calling this.
TDMContatos& TFormContatos::DM() const { return *static_cast<TDMContatos*>(FDM); }

TDMCadastro* TFormContatos::CriarDM() { return ui::New<TDMContatos>(this); }

// Runs in the constructor body, when the base has its edit area, page control and button panel
// ready for use. The order matters: pages come first in tab order, and montarTeclas comes last
// because it hangs handlers on boxes and grids created by the other steps. No dataset is touched
// here; data arrives in FormCreate.
void TFormContatos::montar() {
    SetName("FormContatos");
    SetCaption("Pessoas");
    // Wide enough for the nine page tabs beside the button panel.
    SetBounds(0, 0, 1170, 720);
    montarPrincipal();
    montarDadosAdicionais();
    montarDadosProfissionais();
    montarAnatomiaSaude();
    montarConjuge();
    montarReferencias();
    montarAvalista();
    montarTransportador();
    montarHistorico();
    montarBotoes();
    montarTeclas();
}

// Fills the main page, whose fields come from several tables at once: the person (DSLocal), and
// the client, supplier, employee and address data sources. Controls for a role are created for
// everyone and stay in place; AplicarVisibilidade hides the ones the current person has no use
// for.
void TFormContatos::montarPrincipal() {
    TDataSource& p = DSLocal;
    // ---- 1 Principal ----
    TMontador m(*this, SBEdicao);
    edCodigo = m.Campo("edCodigo", "Código", p, "CODIGO", 60);
    edDataCadastro = m.Campo("edDataCadastro", "Data cadastro", p, "DATA_CADASTRO", 80);
    rgPessoa = m.Opcoes("rgPessoa", "Pessoa", p, "TIPO_PESSOA", {{"Masculino", "M"}, {"Feminino", "F"}, {"Jurídica", "J"}},
                        250, 3);
    edNome = m.Campo("edNome", "Nome", p, "NOME_RAZAOSOCIAL", 300, &lbNome);
    m.Linha(54);
    edApelido = m.Campo("edApelido", "Apelido", p, "APELIDO_FANTASIA", 220, &lbApelido);
    edCPFCNPJ = m.Campo("edCPFCNPJ", "CPF", p, "CPF_CNPJ", 130, &lbCPFCNPJ);
    // The button and F4 in the box beside it share ConsultarCNPJClick, which checks the button's
    // enabled state, so both ways are open or closed together.
    btnConsultarCNPJ = m.Botao("btnConsultarCNPJ", "...", 24, [this] { ConsultarCNPJClick(); });
    btnConsultarCNPJ->SetHint("Buscar dados por consulta do CNPJ (F4)");
    edRGIE = m.Campo("edRGIE", "RG", p, "RG_IE", 110, &lbRGIE);
    m.Campo("edDocEstrangeiro", "Doc. estrangeiro", p, "DOC_ESTRANGEIRO", 100);
    // Three rows high: the next row's fields stay to its left.
    m.Opcoes("rgTipoIE", "Tipo da IE", p, "TIPO_IE",
             {{"1 - Contribuinte ICMS", "1"}, {"2 - Contribuinte isento", "2"}, {"9 - Não-Contribuinte", "9"}}, 170);
    m.Linha();
    m.Campo("edIM", "Insc. Municipal", p, "IM", 100);
    m.Campo("edSuframa", "SUFRAMA", p, "SUFRAMA", 90);
    edTelefone = m.Campo("edTelefone", "Telefone", p, "TELEFONE", 110);
    edFax = m.Campo("edFax", "FAX", p, "FAX", 110);
    edCelular = m.Campo("edCelular", "Celular", p, "CELULAR", 110);
    m.Linha(48);
    edEmail = m.Campo("edEmail", "E-mail", p, "EMAIL", 200);
    btnEmailsAdicionais = m.Botao("btnEmailsAdicionais", "E-mails adicionais", 120, [this] { DM().EditarEmailsAdicionais(); });
    edSite = m.Campo("edSite", "Site", p, "URL", 180);
    btnAbrirSite = m.Botao("btnAbrirSite", "Abrir", 50, [this] { DM().AbrirSite(); });
    btnWhatsApp = m.Botao("btnWhatsApp", "WhatsApp", 80, [this] { DM().AbrirConversa(); });
    btnWhatsApp->SetHint("Iniciar conversa pelo WhatsApp");
    m.Campo("edContato", "Contato", p, "CONTATO", 150);
    m.Linha();
    // The person's and the client's situation share the place: one shows.
    rgSituacaoPessoa = m.Opcoes("rgSituacaoPessoa", "Situação", p, "SITUACAO", {{"Ativo", "0"}, {"Inativo", "1"}}, 150, 2);
    // Goes back to the left margin, undoing the advance of the group just placed.
    // rgSituacaoCliente then covers the same spot; AplicarVisibilidade shows one of them for
    // clients and the other for everyone else.
    m.Em(8);
    rgSituacaoCliente = m.Opcoes("rgSituacaoCliente", "Situação", dsClientes, "SITUACAO",
                                 {{"VIP", "V"}, {"Padrão", "P"}, {"Com restrições", "R"}, {"Negativado", "N"},
                                  {"Inativo", "I"}},
                                 420, 5);
    edMotivo = m.Campo("edMotivo", "Motivo", dsClientes, "MOTIVO", 150);
    edMatricula = m.Campo("edMatricula", "Matrícula", p, "MATRICULA", 90);
    m.Linha(56);
    // The panel comes from its own frame class, so it is placed at the builder's current row by
    // hand. The next line skips its width, without which the limit box would be drawn over it.
    frameClasse = painel(*this, SBEdicao, "frameClasse", 8, m.Y());
    m.Avancar(frameClasse->Width() + 8);
    edLimite = m.Campo("edLimite", "Limite R$", dsClientes, "LIMITE", 90);
    edSaldo = m.Campo("edSaldo", "Saldo R$", p, "SALDO", 90);
    edSaldo->SetReadOnly(true);
    edTelefoneContato = m.Campo("edTelefoneContato", "Telefone", dsFornecedores, "TELEFONE_CONTATO", 100);
    edCelularContato = m.Campo("edCelularContato", "Celular", dsFornecedores, "CELULAR_CONTATO", 100);
    edEmailContato = m.Campo("edEmailContato", "E-mail", dsFornecedores, "EMAIL_CONTATO", 150);
    m.Linha();
    chkCliente = m.Marca("chkCliente", "Cliente", p, "CLIENTE", "1", "0", 70);
    chkFornecedor = m.Marca("chkFornecedor", "Fornecedor", p, "FORNECEDOR", "1", "0", 90);
    chkCooperado = m.Marca("chkCooperado", "Cooperado", p, "COOPERADO", "1", "0", 90);
    chkTransportador = m.Marca("chkTransportador", "Transportador", p, "TRANSPORTADOR", "1", "0", 100);
    chkConvenio = m.Marca("chkConvenio", "Convênio", p, "CONVENIO", "1", "0", 80);
    chkFuncionario = m.Marca("chkFuncionario", "Funcionário", p, "FUNCIONARIO", "1", "0", 90);
    btnRedefinirSenha = m.Botao("btnRedefinirSenha", "Senha", 60, [this] { RedefinirSenhaClick(); });
    btnRedefinirSenha->SetHint("Redefinir senha");
    m.Linha(26);
    chkVendedor = m.Marca("chkVendedor", "Vendedor", dsFuncionario, "VENDEDOR", "S", "N", 80);
    chkUsuario = m.Marca("chkUsuario", "Usuário", dsFuncionario, "USUARIO", "S", "N", 70);
    chkCobrador = m.Marca("chkCobrador", "Cobrador", dsFuncionario, "COBRADOR", "S", "N", 80);
    chkMaster = m.Marca("chkMaster", "Master", dsFuncionario, "MASTER", "1", "0", 70);
    chkIntermediador = m.Marca("chkIntermediador", "Intermediador", dsFuncionario, "INTERMEDIADOR", "1", "0", 100);
    chkIntermediador->SetHint("Selecione se o vendedor intermedia a venda utilizando plataforma própria");
    // A click can change which controls apply, so it recomputes visibility at once. For the seller
    // and collector boxes this is the direct route, because DSLocalDataChange reacts only to the
    // role fields of the person's own table.
    for (ui::TDBCheckBox* c : {chkCliente, chkFornecedor, chkCooperado, chkTransportador, chkConvenio, chkFuncionario,
                               chkVendedor, chkCobrador})
        c->OnClick = [this](ui::TObject*) { AplicarVisibilidade(); };
    m.Linha();
    m.Memo("mmObservacoes", "Observações:", p, "OBSERVACOES", 900, 40);
    m.Linha(64);
    gbEndereco = m.Grupo("gbEndereco", "Endereço", 920, 130);
    {
        // Only 25 px high: the control serves as a row of tabs and its pages hold nothing. The
        // address boxes lie below it, from y = 30, and are shared by the tabs; choosing a tab
        // moves the address dataset, and the boxes follow.
        tcEnderecos = ui::Place<ui::TPageControl>(gbEndereco, this, "tcEnderecos", 8, 2, 900, 25);
        tcEnderecos->OnChange = [this](ui::TObject*) { AbaEnderecoEscolhida(); };
        // The menu acts on the active tab, not on the one under the pointer, as both of its
        // handlers work with the current address.
        auto* menu = new ui::TPopupMenu(this);
        menu->SetName("pmEnderecos");
        auto* renomear = new ui::TMenuItem(this);
        renomear->SetCaption("Renomear...");
        renomear->OnClick = [this](ui::TObject*) { RenomearAbaEndereco(); };
        auto* remover = new ui::TMenuItem(this);
        remover->SetCaption("Remover");
        remover->OnClick = [this](ui::TObject*) { RemoverAbaEndereco(); };
        menu->Items().Add(renomear);
        menu->Items().Add(remover);
        tcEnderecos->SetPopupMenu(menu);
        TMontador e(*this, gbEndereco, 8, 30);
        edLogradouro = e.Campo("edLogradouro", "Logradouro", dsEnderecos, "LOGRADOURO", 300);
        e.Campo("edComplemento", "Complemento", dsEnderecos, "COMPLEMENTO", 150);
        e.Campo("edBairro", "Bairro", dsEnderecos, "BAIRRO", 150);
        e.Campo("edNumero", "Número", dsEnderecos, "NUMERO", 60);
        e.Linha();
        edCidade = e.Campo("edCidade", "Cidade", dsEnderecos, "NOME_CIDADE", 200);
        edUF = e.Campo("edUF", "UF", dsEnderecos, "UF", 40);
        edCEP = e.Campo("edCEP", "CEP", dsEnderecos, "CEP", 90);
        // Sends the text as it stands in the box, including one not yet stored in the field. F4 in
        // the CEP box does the same.
        btnBuscarCEP = e.Botao("btnBuscarCEP", "Buscar CEP", 90, [this] { DM().BuscarCEP(edCEP->Text()); });
        // Although it stands among the address boxes, the region is a column of the client, so it
        // does not change with the address tab and is hidden for people who are not clients.
        edRegiao = e.Combo("edRegiao", "Região", dsClientes, "REGIAO", 150);
        // The list is read each time the box gets the focus rather than once at creation, so
        // regions saved in the meantime are offered too.
        edRegiao->OnEnter = [this](ui::TObject*) { DM().CarregarValoresDistintos(*edRegiao, "CLIENTES", "REGIAO", false); };
        btnVerMapa = e.Botao("btnVerMapa", "Ver no mapa", 90, [this] { DM().MostrarMapa(); });
        btnTracarRota = e.Botao("btnTracarRota", "Traçar rota", 90, [this] { DM().TracarRota(); });
    }
}

// Mixes data of the person, client, employee and agreement on one page, followed by the grids for
// authorised people, bank accounts and PIX keys. Here too the groups are placed without regard to
// the person's roles, and AplicarVisibilidade decides later what is shown.
void TFormContatos::montarDadosAdicionais() {
    TDataSource& p = DSLocal;
    // ---- 2 Dados adicionais ----
    TsDadosAdicionais = pagina(*this, "TsDadosAdicionais", "&2 Dados adicionais");
    TMontador a(*this, TsDadosAdicionais);
    rgTipoResidencia = a.Opcoes("rgTipoResidencia", "Tipo de Residência", dsClientes, "TIPORESID",
                                {{"Própria", "P"}, {"Alugada", "A"}, {"Outros", "O"}}, 230, 3);
    edInicio = a.Campo("edInicio", "Início", dsClientes, "INICIORESID", 80);
    edTempo = a.Campo("edTempo", "Tempo", dsClientes, "TEMPO_CIDADE", 140);
    edTempo->SetReadOnly(true);
    edResponsavel = a.Campo("edResponsavel", "Responsável", dsClientes, "RESPONSAVEL", 250);
    a.Linha(56);
    a.Opcoes("rgEstadoCivil", "Estado civil", p, "ESTADO_CIVIL",
             {{"", ""}, {"Solteiro(a)", "S"}, {"Casado(a)", "C"}, {"Separado(a) judicialmente", "J"},
              {"Divorciado(a)", "D"}, {"Viúvo(a)", "V"}, {"Companheiro(a)", "O"}},
             520, 4);
    a.Linha(74);
    a.Campo("edLocalNascimento", "Local de nascimento", p, "LOCAL_NASCIMENTO", 200);
    a.Campo("edUFNascimento", "UF", p, "UF_NASCIMENTO", 40);
    framePais = painel(*this, TsDadosAdicionais, "framePais", a.X(), a.Y());
    a.Avancar(framePais->Width() + 8);
    a.Campo("edFiliacao", "Filiação", p, "FILIACAO", 250);
    a.Linha();
    a.Campo("edNascimento", "Nascimento", p, "DATA_NASCIMENTO", 80, &lbNascimento);
    a.Campo("edIdade", "Idade", p, "IDADE", 40)->SetReadOnly(true);
    edAdmissao = a.Campo("edAdmissao", "Admissão", p, "DATAADM", 80);
    edSaida = a.Campo("edSaida", "Saída", p, "DATAAFAST", 80);
    rgTipoConvenio = a.Opcoes("rgTipoConvenio", "Tipo do convênio", dsConvenio, "TIPO",
                              {{"Adm. de Cartões", "1"}, {"Outros", "2"}}, 220, 2);
    rgSituacaoPromocional = a.Opcoes("rgSituacaoPromocional", "Situação promocional:", dsConvenio,
                                     "SITUACAO_PROMOCIONAL",
                                     {{"(padrão)", "-1"}, {"0 - Até o vencimento", "0"}, {"1 - Incondicional", "1"}},
                                     360, 3);
    a.Linha(56);
    rgBandeira = a.Opcoes("rgBandeira", "Bandeira", dsConvenio, "BANDEIRA",
                          {{"Visa", "01"}, {"Mastercard", "02"}, {"American Express", "03"}, {"Sorocred", "04"},
                           {"Outros", "99"}},
                          500, 5);
    grdTaxas = a.Grade("grdTaxas", dsConvenioTaxa, {"NUM_PARCELAS", "TAXA_ADM"}, 180, 70);
    titulos(grdTaxas, {{"Nº Parc.", 70}, {"Taxa adm.", 80}});
    gbOpcoesCliente = a.Grupo("gbOpcoesCliente", "Opções do cliente", 330, 70);
    {
        // The negative start makes up for the 16 px that Marca adds: the first check box lands at
        // -14 + 16 = 2, and the second, after Linha(22), at 24. Both fit the 70 px group.
        TMontador g(*this, gbOpcoesCliente, 8, -14);
        g.Marca("chkNaoContaReceber", "Não mostrar nos relatórios de contas a receber", dsClientes, "NCONTAREC", "S",
                "N", 310);
        g.Linha(22);
        g.Marca("chkPermitirOS", "Permitir ordem de serviço", dsClientes, "PERMITIR_OS", "1", "0", 200);
    }
    a.Linha(76);
    gbComissaoVendas = a.Grupo("gbComissaoVendas", "Comissão de vendas", 580, 58);
    {
        TMontador g(*this, gbComissaoVendas, 8, 0);
        // Pairs of caption and employee column. The boxes built from them are numbered from
        // edComissao1 on and collected in edComissoesVenda, so AoEntrarEdicao can switch them as a
        // set; a pair added here is covered without another change.
        const std::pair<const char*, const char*> comissoes[] = {{"À vista", "COMISSAOV"}, {"A prazo", "COMISSAOP"},
                                                                 {"Promoção", "COMISSAOPR"},
                                                                 {"À vista + desc.", "COMISSAOVD"},
                                                                 {"A prazo + desc.", "COMISSAOPD"},
                                                                 {"Serviços", "COMISSAOS"}};
        int i = 0;
        for (const auto& [rotulo, campo] : comissoes)
            edComissoesVenda.push_back(g.Campo("edComissao" + std::to_string(++i), rotulo, dsFuncionario, campo, 80));
    }
    gbDadosCobranca = a.Grupo("gbDadosCobranca", "Cobrança", 100, 58);
    {
        TMontador g(*this, gbDadosCobranca, 8, 0);
        edComissaoCobranca = g.Campo("edComissaoCobranca", "Comissão", dsFuncionario, "COMISSAOC", 80);
    }
    auto* gbIndicacao = a.Grupo("gbIndicacao", "Indicação de vendas", 130, 58);
    {
        TMontador g(*this, gbIndicacao, 8, 0);
        g.Campo("edComissaoIndicacao", "Comissão", p, "COMISSAOI", 80);
    }
    a.Linha(64);
    edConjuge = a.Campo("edConjuge", "Cônjuge", dsFuncionario, "CONJNOME", 200);
    edFilhos = a.Campo("edFilhos", "Filhos", dsFuncionario, "QUANTFILHOS", 40);
    edSalario = a.Campo("edSalario", "Salário R$", dsFuncionario, "SALARIO", 90);
    edCargo = a.Campo("edCargo", "Cargo", dsFuncionario, "CARGO", 120);
    frameEquipe = painel(*this, TsDadosAdicionais, "frameEquipe", a.X(), a.Y());
    a.Linha(46);
    // The lower panel: the authorised people and, below a splitter that
    // sets the grid's height (kept per user), the issuer's accounts and PIX keys.
    pnlAutorizados = ui::Place<ui::TPanel>(TsDadosAdicionais, this, "pnlAutorizados", a.X(), a.Y(), 1010, 194);
    pnlAutorizados->SetBevelOuter(ui::bvNone);
    auto* lbAutorizados =
        RotuloCadastro(*this, pnlAutorizados, "lbAutorizados", "P E S S O A S   A U T O R I Z A D A S :", 0, 0);
    lbAutorizados->SetHeight(16);
    lbAutorizados->SetAlign(ui::alTop);
    // Half of the 194 px panel, so 97 px, below the 16 px title. This is only the starting height:
    // FormShow replaces it with the one saved for the user.
    grdAutorizados = ui::Place<ui::TDBGrid>(pnlAutorizados, this, "grdAutorizados", 0, 16, 1010,
                                            pnlAutorizados->Height() / 2);
    grdAutorizados->SetAlign(ui::alTop);
    grdAutorizados->SetDataSource(&dsAutorizados);
    for (const char* c : {"NUMORDEM", "NOME", "CPF_CNPJ", "TIPO_AUTORIZACAO"}) grdAutorizados->Columns().Add()->SetFieldName(c);
    titulos(grdAutorizados, {{"Nº", 40}, {"Nome", 250}, {"CPF/CNPJ", 140}, {"Autorização", 120}});
    grdAutorizados->Columns()[3]->PickList.Add("0-Nenhum");
    grdAutorizados->Columns()[3]->PickList.Add("1-Download XML");
    splAutorizados = ui::Place<ui::TSplitter>(pnlAutorizados, this, "splAutorizados", ui::alTop);
    // Set by hand: the splitter starts right below the grid, whose height is the panel's half.
    splAutorizados->SetBounds(0, grdAutorizados->Top() + grdAutorizados->Height(), 1010, 5);
    splAutorizados->SetCursor(ui::crVSplit);
    // Neither neighbour of the splitter can be dragged below 40 px. FormShow uses this same value
    // as the lower limit for the saved height.
    splAutorizados->MinSize = 40;
    // Takes what the title, grid and splitter leave free, which at the initial sizes is 194 - 16 -
    // 97 - 5 = 76 px. It shrinks and grows as the splitter moves.
    tcContas = ui::Place<ui::TPageControl>(pnlAutorizados, this, "tcContas", ui::alClient);
    for (const char* t : {"Contas bancárias", "Chaves PIX"}) {
        auto* aba = new ui::TTabSheet(this);
        aba->SetCaption(t);
        aba->SetPageControl(tcContas);
    }
    grdContas = ui::Place<ui::TDBGrid>(tcContas->Pages(0), this, "grdContas", ui::alClient);
    grdContas->SetDataSource(&dsContasEmitente);
    for (const char* c : {"NUMBANCO", "NOME_BANCO", "AGENCIA", "CONTA"}) grdContas->Columns().Add()->SetFieldName(c);
    titulos(grdContas, {{"Banco", 60}, {"Nome do banco", 150}, {"Agência", 70}, {"Conta", 90}});
    grdContas->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // The selected field is null when no column is bound to a field, so that is tested before
        // its name. Only the two bank columns offer the search (F5) and the bank register (F6); in
        // the others these keys do nothing here.
        const db::TField* f = grdContas->SelectedField();
        if (!f || (f->FieldName() != "NUMBANCO" && f->FieldName() != "NOME_BANCO")) return;
        if (k == ui::VK_F5) DM().PesquisarBanco();
        if (k == ui::VK_F6) abrirTela(ClasseFormBancos());
    };
    grdPIX = ui::Place<ui::TDBGrid>(tcContas->Pages(1), this, "grdPIX", ui::alClient);
    grdPIX->SetDataSource(&dsChavesPIX);
    for (const char* c : {"ITEM", "CHAVE", "TIPO", "NOME", "COMENTARIO"}) grdPIX->Columns().Add()->SetFieldName(c);
    titulos(grdPIX, {{"#", 40}, {"Chave", 140}, {"Tipo", 60}, {"Nome do titular", 120}, {"Comentário", 120}});
    // The item number and the key type are shown but cannot be typed over; the key, holder and
    // comment columns stay writable.
    grdPIX->Columns()[0]->ReadOnly = true;
    grdPIX->Columns()[2]->ReadOnly = true;
}

// Shows the client's employer and, below it, a rural property with its own address. These come
// from separate datasets, dsImovel and dsEnderecoImovel, and not from the person's address tabs.
void TFormContatos::montarDadosProfissionais() {
    TDataSource& p = DSLocal;
    // ---- 3 Dados profissionais ----
    TsProfissionais = pagina(*this, "TsProfissionais", "&3 Dados profissionais");
    TMontador pr(*this, TsProfissionais);
    pr.Campo("edEmpNome", "Nome da empresa:", dsClientes, "EMPNOME", 300);
    pr.Campo("edEmpTelefone", "Telefone:", dsClientes, "EMPTELEFONE", 120);
    pr.Campo("edEmpCargo", "Cargo:", dsClientes, "EMPCARGO", 150);
    pr.Campo("edEmpDataAdm", "Data de admissão:", dsClientes, "EMPDATAADM", 90);
    pr.Linha();
    pr.Campo("edEmpEndereco", "Endereço:", dsClientes, "EMPENDERECO", 300);
    pr.Campo("edEmpCidade", "Cidade:", dsClientes, "EMPCIDADE", 200);
    pr.Campo("edEmpUF", "UF:", dsClientes, "EMPUF", 40);
    pr.Campo("edEmpCEP", "CEP:", dsClientes, "EMPCEP", 90);
    pr.Campo("edEmpSalario", "Salário R$:", dsClientes, "EMPSALARIO", 90);
    pr.Campo("edTempoEmpresa", "Tempo", dsClientes, "TEMPO_EMPRESA", 140)->SetReadOnly(true);
    pr.Linha(50);
    chkProdutorRural = pr.Marca("chkProdutorRural", "Produtor rural", dsClientes, "PRODUTOR_RURAL", "1", "0", 120);
    // Opens the property for editing only when the client is being edited and the stored value is
    // non-zero. It reads the field and not the box, so it relies on the click having reached the
    // dataset. Unchecking, or a change while browsing, does nothing.
    chkProdutorRural->OnClick = [this](ui::TObject*) {
        if (editando(&DM().dstClientes) && DM().dstClientes.FieldByName("PRODUTOR_RURAL")->AsInteger() != 0)
            DM().EditarImovel();
    };
    pr.Campo("edNomePropriedade", "Nome da propriedade:", dsImovel, "NOME_PROPRIEDADE", 300);
    pr.Campo("edAreaTotal", "Área total:", dsImovel, "AREA_TOTAL", 90);
    pr.Campo("edIEProdutor", "Insc. estadual", p, "IE_PRODUTOR", 120);
    pr.Linha();
    auto* gbEnderecoImovel = pr.Grupo("gbEnderecoImovel", "Endereço", 900, 100);
    {
        TMontador g(*this, gbEnderecoImovel, 8, 0);
        g.Campo("edImovelLogradouro", "Logradouro", dsEnderecoImovel, "LOGRADOURO", 300);
        g.Campo("edImovelComplemento", "Complemento", dsEnderecoImovel, "COMPLEMENTO", 150);
        g.Campo("edImovelBairro", "Bairro", dsEnderecoImovel, "BAIRRO", 150);
        g.Campo("edImovelNumero", "Número", dsEnderecoImovel, "NUMERO", 60);
        g.Linha();
        g.Campo("edImovelCidade", "Cidade", dsEnderecoImovel, "NOME_CIDADE", 200);
        g.Campo("edImovelUF", "UF", dsEnderecoImovel, "UF", 40);
        g.Campo("edImovelCEP", "CEP", dsEnderecoImovel, "CEP", 90);
    }
}

// Builds both arrangements of the vision boxes in advance, without column names.
// AplicarLayoutVisao later shows one, binds the columns and moves the photo group below it,
// finding the controls by the names composed here, so the naming must stay the same in both
// methods.
void TFormContatos::montarAnatomiaSaude() {
    TDataSource& p = DSLocal;
    // ---- 4 Anatomia e saúde ----
    tsAnatomia = pagina(*this, "tsAnatomia", "&4 Anatomia e saúde");
    TMontador an(*this, tsAnatomia);
    an.Campo("edPeso", "Peso", dsAnatomia, "PESO", 70);
    an.Campo("edAltura", "Altura", dsAnatomia, "ALTURA", 70);
    an.Campo("edIMC", "IMC", p, "IMC", 70)->SetReadOnly(true);
    auto* gbManequim = an.Grupo("gbManequim", "Manequim", 400, 58);
    {
        TMontador g(*this, gbManequim, 8, 0);
        g.Campo("edCabeca", "Cabeça:", dsAnatomia, "MANEQUIM_CABECA", 50);
        g.Campo("edTorax", "Tórax:", dsAnatomia, "MANEQUIM_TORAX", 50);
        g.Campo("edQuadril", "Quadril:", dsAnatomia, "MANEQUIM_PERNAS", 50);
        g.Campo("edPe", "Pé:", dsAnatomia, "MANEQUIM_PE", 50);
    }
    an.Linha(64);
    // Vision: the compact set (1, far and near side by side) or the wide one
    // (2, far above near); one shows, in the same place. Each group has the
    // measure titles on top and a row of boxes per eye; the edits are bound
    // by AplicarLayoutVisao.
    const int topoVisao = an.Y();
    // Follows the lowest edge of either arrangement. With the groups starting at y = 72, the
    // compact set ends at 72 + 84 = 156 and the wide one at 72 + 90 + 84 = 246, so the photo is
    // first placed at 246 + 6 = 252.
    int fimVisao = topoVisao;
    for (int s = 1; s <= 2; ++s) {
        const int largura = s == 1 ? 440 : 900, caixa = s == 1 ? 50 : 110, olho = s == 1 ? 30 : 100;
        int x = 8, y = topoVisao;
        for (const char* tipo : {"L", "P"}) {
            const std::string nome = std::string("gbVisao") + (*tipo == 'L' ? "Longe" : "Perto") + std::to_string(s);
            auto* g = ui::Place<ui::TGroupBox>(tsAnatomia, this, nome, x, y, largura, 84,
                                               std::string("Visão / ") + (*tipo == 'L' ? "Longe" : "Perto"));
            (s == 1 ? (*tipo == 'L' ? gbVisaoLonge1 : gbVisaoPerto1) : (*tipo == 'L' ? gbVisaoLonge2 : gbVisaoPerto2)) =
                g;
            for (int c = 1; c <= 2; ++c) {
                // Example: far vision, compact set, second row gives "L1O2", hence the label
                // lblVL1O2 and boxes such as edVL1O2Esf. The digit after O is the row and not a
                // particular eye; which eye a row shows is a setting read later.
                const std::string sufixo = std::string(tipo) + std::to_string(s) + "O" + std::to_string(c);
                // The label is level with its row of boxes: boxes start at y = 16 and y = 40, and
                // the labels 3 px lower, at 19 and 43. Its caption stays empty until the eye order
                // is known.
                RotuloCadastro(*this, g, "lblV" + sufixo, "", 8, 19 + (c - 1) * 24);
                TMontador v(*this, g, 8 + olho, 0);
                // Each eye's measure is named as its column's label names it.
                for (const char* medida : {"Esf", "Cil", "Eixo", "DNP", "Altura", "Adicao"}) {
                    // Only the first row carries the measure titles; the second uses bare boxes 40
                    // px down. Both rows advance by the same amount, because titles of at most six
                    // characters need 38 px and the boxes have 50 or 110, so the columns line up.
                    ui::TDBEdit* e = c == 1 ? v.Campo("edV" + sufixo + medida, medida, dsAnatomia, "", caixa)
                                            : v.Caixa("edV" + sufixo + medida, dsAnatomia, "", caixa, 40);
                    // Campo already names its box from the caption. The second row has no caption,
                    // so the name is given here.
                    if (c != 1) e->Campo = medida;
                    // A myope's sphere and an astigmatism's cylinder are negative dioptres.
                    e->AceitaNegativo = std::string_view(medida) == "Esf" || std::string_view(medida) == "Cil";
                }
            }
            fimVisao = std::max(fimVisao, y + 84);
            if (s == 1)
                x += largura + 8;
            else
                y += 84 + 6;
        }
    }
    an.Em(8);
    // The builder has not moved down while the groups were placed by hand, so this jumps past the
    // taller arrangement plus a 6 px gap.
    an.Linha(fimVisao - topoVisao + 6);
    auto* gbFoto = an.Grupo("gbFoto", "Foto", 200, 200);
    auto* foto = ui::Place<ui::TDBImage>(gbFoto, this, "imgFoto", 8, 0, 184, 176);
    foto->SetDataSource(&dsPessoaImagem);
    foto->SetDataField("IMAGEM");
    imgFoto = foto;
    // The photo's buttons show while the pointer is over the photo or over one of them. Two flags
    // hold that state, one for each kind of control, and conferirBotoesFoto hides the buttons once
    // both are false.
    foto->OnMouseEnter = [this](ui::TObject*) {
        FMouseNaFoto = true;
        mostrarBotoesFoto(true);
    };
    foto->OnMouseLeave = [this](ui::TObject*) {
        FMouseNaFoto = false;
        conferirBotoesFoto();
    };
    // Creates one hidden button on the lower part of the photo. It needs its own enter and leave
    // handlers because moving onto the button leaves the photo, and without the second flag the
    // buttons would vanish just before the click.
    auto botaoFoto = [&](const char* nome, const char* texto, const char* dica, int x, std::function<void()> acao) {
        auto* b = ui::Place<ui::TButton>(gbFoto, this, nome, x, 150, 58, 24, texto);
        b->SetHint(dica);
        b->SetVisible(false);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        b->OnMouseEnter = [this](ui::TObject*) { FMouseNoBotaoFoto = true; };
        b->OnMouseLeave = [this](ui::TObject*) {
            FMouseNoBotaoFoto = false;
            conferirBotoesFoto();
        };
        return b;
    };
    btnFotoArquivo = botaoFoto("btnFotoArquivo", "Arquivo", "Carregar foto de um arquivo", 12,
                               [this] { FotoDeArquivoClick(); });
    btnFotoWebcam = botaoFoto("btnFotoWebcam", "Webcam", "Capturar foto da webcam", 71, [this] { DM().CapturarFoto(); });
    btnFotoRemover = botaoFoto("btnFotoRemover", "Remover", "Remover foto", 130, [this] { DM().RemoverFoto(); });
}

// All of these columns belong to the client record, so the page needs no dataset of its own, and
// AplicarVisibilidade hides the whole tab for people who are not clients.
void TFormContatos::montarConjuge() {
    // ---- 5 Dados do cônjuge ----
    TsConjuge = pagina(*this, "TsConjuge", "&5 Dados do cônjuge");
    TMontador cj(*this, TsConjuge);
    cj.Campo("edConjNome", "Nome do cônjuge:", dsClientes, "CONJNOME", 300);
    cj.Campo("edConjCPF", "CPF:", dsClientes, "CONJCPF", 120);
    cj.Campo("edConjRG", "RG:", dsClientes, "CONJRG", 120);
    cj.Campo("edConjDataNasc", "Data de nascimento:", dsClientes, "CONJDATANASC", 90);
    cj.Linha();
    cj.Campo("edConjEmpNome", "Local de trabalho:", dsClientes, "CONJEMPNOME", 300);
    cj.Campo("edConjEmpTelefone", "Telefone:", dsClientes, "CONJEMPTELEFONE", 120);
    cj.Campo("edConjEmpCargo", "Cargo:", dsClientes, "CONJEMPCARGO", 150);
    cj.Linha();
    cj.Campo("edConjEmpEndereco", "Endereço:", dsClientes, "CONJEMPENDERECO", 300);
    cj.Campo("edConjEmpCidade", "Cidade:", dsClientes, "CONJEMPCIDADE", 200);
    cj.Campo("edConjEmpUF", "UF:", dsClientes, "CONJEMPUF", 40);
    cj.Campo("edConjEmpCEP", "CEP:", dsClientes, "CONJEMPCEP", 90);
    cj.Campo("edConjEmpSalario", "Salário R$:", dsClientes, "CONJEMPSALARIO", 90);
}

// Holds the client's defaults: seller, term, price, commission, tax rule and payment method. The
// code boxes come in pairs with a description box, and montarTeclas gives both members of a pair
// the same F5 and F6 keys.
void TFormContatos::montarReferencias() {
    // ---- 6 Referências/padrões ----
    TsReferencias = pagina(*this, "TsReferencias", "&6 Referências/padrões");
    TMontador rf(*this, TsReferencias);
    rf.Memo("mmReferencias", "Referências", dsClientes, "REFERENCIAS", 900, 80);
    rf.Linha(104);
    edPadVendedor = rf.Campo("edPadVendedor", "Vendedor:", dsClientes, "PADFUNCIONARIO", 60);
    edNomeVendedor = rf.Campo("edNomeVendedor", "", dsClientes, "NOME_FUNCIONARIO", 250);
    btnPesquisarVendedor = rf.Botao("btnPesquisarVendedor", "...", 24, [this] { DM().PesquisarVendedor(); });
    btnPesquisarVendedor->SetHint("Pesquisar Funcionários");
    edPadPrazo = rf.Campo("edPadPrazo", "Prazo:", dsClientes, "PADPRAZO", 60);
    edDescPrazo = rf.Campo("edDescPrazo", "", dsClientes, "DESCRICAO_PRAZO", 200);
    btnPesquisarPrazo = rf.Botao("btnPesquisarPrazo", "...", 24, [this] { DM().PesquisarPrazo(); });
    btnPesquisarPrazo->SetHint("Pesquisar Prazos");
    rf.Linha();
    edPadPreco = rf.Campo("edPadPreco", "Preço:", dsClientes, "PADPRECO", 60);
    edDescPreco = rf.Campo("edDescPreco", "", dsClientes, "DESCRICAO_PRECO", 200);
    btnPesquisarPreco = rf.Botao("btnPesquisarPreco", "...", 24, [this] { DM().PesquisarPreco(); });
    rgTipoComissao = rf.Opcoes("rgTipoComissao", "Tipo de comissão:", dsClientes, "PADTIPOCOM",
                               {{"", ""}, {"Por Produto", "P"}, {"Por Venda", "V"}}, 300, 3);
    edPadComissao = rf.Campo("edPadComissao", "Comissão:", dsClientes, "PADPCOMISSAO", 70, &lbPadComissao);
    // The commission rate can be typed only for the type "V". The same rule is applied in the data
    // change handler of dsClientes, because this event covers a choice made on screen and that one
    // a new record; keep the two alike.
    rgTipoComissao->OnChange = [this](ui::TObject*) {
        const bool porVenda = rgTipoComissao->Value() == "V";
        edPadComissao->SetEnabled(porVenda);
        lbPadComissao->SetEnabled(porVenda);
    };
    rf.Linha(56);
    // The tax rule and the payment method on a line each, captions before.
    frameTributacao = new TframeEdicaoCampoEstrangeiro(this);
    // Placed with fixed x = 8, so no horizontal advance follows. Both panels pass through emLinha,
    // which starts their boxes at the same x, one row below the other.
    emLinha(frameTributacao, TsReferencias, "frameTributacao", 8, rf.Y());
    rf.Linha(28);
    frameFormaPagamento = new TFrameEdicaoFormaPagto(this);
    emLinha(frameFormaPagamento, TsReferencias, "frameFormaPagamento", 8, rf.Y());
    rf.Linha(30);
    rf.Opcoes("rgMotivoDesoneracao", "Motivo:", dsClientes, "MOTIVO_DESON_ICMS",
              {{"", ""},
               {"1 - Táxi", "1"},
               {"3 - Produtor agropecuário", "3"},
               {"4 - Frotista / locadora", "4"},
               {"5 - Diplomático / consular", "5"},
               {"6 - Utilitários e motocicletas da Amazônia ocidental e áreas de livre comércio", "6"},
               {"7 - SUFRAMA", "7"},
               {"8 - Venda a órgão público", "8"},
               {"9 - Outros", "9"},
               {"10 - Deficiente Condutor", "10"},
               {"11 - Deficiente não condutor", "11"},
               {"16 - Olimpíadas Rio 2016", "16"},
               {"90 - Solicitado pelo fisco", "90"}},
              900, 3);
    // 13 options in 3 columns make 5 rows, so the group is 32 + 90 = 122 px high and this leaves 6
    // px below it. Adding a sixth row of options means raising this number by 18.
    rf.Linha(128);
    RotuloCadastro(*this, TsReferencias, "lbPedidoGrafico", "Pedido (gráfico):", 8, rf.Y());
    cbPedidoGrafico = ui::Place<ui::TDBComboBox>(TsReferencias, this, "cbPedidoGrafico", 8, rf.Y() + 16, 250, 21);
    // The cast gives back the data-bound type; it holds because the line above has just created a
    // TDBComboBox. The list of names is filled in FormCreate.
    static_cast<ui::TDBComboBox*>(cbPedidoGrafico)->SetDataSource(&dsClientes);
    static_cast<ui::TDBComboBox*>(cbPedidoGrafico)->SetDataField("PEDIDO_GRAFICO");
}

void TFormContatos::montarAvalista() {
    // ---- 7 Dados do avalista ----
    TsAvalista = pagina(*this, "TsAvalista", "&7 Dados do avalista");
    TMontador av(*this, TsAvalista);
    av.Campo("edAvalista", "Código do avalista:", dsClientes, "AVALISTA", 80);
    av.Campo("edAvalNome", "Nome do avalista:", dsClientes, "AVALNOME", 300);
    av.Campo("edAvalCPFCNPJ", "CPF/CNPJ:", dsClientes, "AVALCPFCNPJ", 130);
    av.Campo("edAvalRG", "RG/IE:", dsClientes, "AVALRGINSCEST", 120);
    av.Linha();
    av.Campo("edAvalDataNasc", "Data de nascimento:", dsClientes, "AVALDATANASC", 90);
    av.Campo("edAvalFiliacao", "Filiação:", dsClientes, "AVALFILIACAO", 300);
    av.Campo("edAvalEndereco", "Endereço:", dsClientes, "AVALENDERECO", 300);
    av.Linha();
    av.Campo("edAvalEmpNome", "Local de trabalho:", dsClientes, "AVALEMPNOME", 300);
    av.Campo("edAvalEmpTelefone", "Telefone:", dsClientes, "AVALEMPTELEFONE", 120);
}

// The vehicles and drivers are detail datasets of the carrier, each with a navigator of its own to
// move, add and delete. The tab is shown only for people marked as carriers.
void TFormContatos::montarTransportador() {
    // ---- 8 Dados do transportador ----
    tsTransportador = pagina(*this, "tsTransportador", "&8 Dados do transportador");
    TMontador tr(*this, tsTransportador);
    tr.Campo("edRota", "Rota", dsTransportadores, "ROTA", 250);
    tr.Campo("edRNTRC", "RNTRC", dsTransportadores, "RNTRC", 120);
    tr.Linha(44);
    gbVeiculos = tr.Grupo("gbVeiculos", "Veículos", 920, 300);
    {
        TDataSource& v = dsVeiculosTransportador;
        TMontador g(*this, gbVeiculos, 8, 0);
        g.Campo("edRenavam", "RENAVAM", v, "RENAVAM", 110);
        g.Campo("edPlaca", "Placa", v, "PLACA", 80);
        g.Campo("edTara", "Tara", v, "TARA", 70);
        g.Campo("edCapacidadeKG", "Capacidade (KG)", v, "CAPACIDADE_KG", 100);
        g.Campo("edCapacidadeM3", "Capacidade (M3)", v, "CAPACIDADE_M3", 100);
        g.Campo("edUFVeiculo", "UF", v, "UF", 40);
        g.Linha(44);
        rgPropriedade = g.Opcoes("rgPropriedade", "Propriedade", v, "PROPRIEDADE", {{"P-Próprio", "0"}, {"T-Terceiros", "1"}},
                                 200, 2);
        // Ownership decides whether the owner's boxes below can be used, so a change runs
        // AplicarVisibilidade. The dataset event of the vehicles calls it too, which covers moving
        // to another vehicle.
        rgPropriedade->OnChange = [this](ui::TObject*) { AplicarVisibilidade(); };
        g.Opcoes("rgTipoVeiculo", "Tipo do veículo", v, "TIPO_VEICULO", {{"0-Tração", "0"}, {"1-Reboque", "1"}}, 200, 2);
        g.Opcoes("rgTipoRodado", "Tipo de rodado", v, "TIPO_RODADO",
                 {{"00-Não aplicável", "0"}, {"01-Truck", "1"}, {"02-Toco", "2"}, {"03-Cavalo Mecânico", "3"},
                  {"04-VAN", "4"}, {"05-Utilitário", "5"}, {"06-Outros", "6"}},
                 480, 4);
        g.Linha(74);
        g.Opcoes("rgTipoCarroceria", "Tipo de carroceria", v, "TIPO_CARROCERIA",
                 {{"00-Não aplicável", "0"}, {"01-Aberta", "1"}, {"02-Fechada/Baú", "2"}, {"03-Granelera", "3"},
                  {"04-Porta Container", "4"}, {"05-Sider", "5"}},
                 600, 3);
        g.Linha(74);
        // The entries of a braced list are evaluated from left to right, so the boxes are placed
        // in the written order. They are kept in controlesProprietario to be enabled together when
        // the vehicle belongs to a third party.
        for (auto* c : std::initializer_list<ui::TWinControl*>{
                 g.Campo("edCPFCNPJProprietario", "CPF/CNPJ", v, "CPFCNPJ_PROPRIETARIO", 130),
                 g.Campo("edRNTRCProprietario", "RNTRC", v, "RNTRC_PROPRIETARIO", 100),
                 g.Campo("edNomeProprietario", "Nome do proprietário", v, "NOME_PROPRIETARIO", 250),
                 g.Campo("edIEProprietario", "IE", v, "IE_PROPRIETARIO", 100),
                 g.Campo("edUFProprietario", "UF", v, "UF_PROPRIETARIO", 40)})
            controlesProprietario.push_back(c);
        controlesProprietario.push_back(g.Opcoes("rgTipoProprietario", "Tipo", v, "TIPO_PROPRIEDADE",
                                                 {{"0-TAC Agregado", "0"}, {"1-TAC Independente", "1"}, {"2-Outros", "2"}},
                                                 200, 1));
        navVeiculos = ui::Place<ui::TDBNavigator>(gbVeiculos, this, "navVeiculos", 8, 236, 240, 24);
        navVeiculos->SetDataSource(&v);
    }
    tr.Linha(306);
    gbMotoristas = tr.Grupo("gbMotoristas", "Motoristas", 600, 92);
    {
        TMontador g(*this, gbMotoristas, 8, 0);
        g.Campo("edCPFMotorista", "CPF", dsMotoristasTransportador, "CPF", 120);
        g.Campo("edNomeMotorista", "Nome", dsMotoristasTransportador, "NOME", 300);
        navMotoristas = ui::Place<ui::TDBNavigator>(gbMotoristas, this, "navMotoristas", 8, 44, 240, 24);
        navMotoristas->SetDataSource(&dsMotoristasTransportador);
    }
    // One hint for each navigator button, matched by position: the four moves, then insert,
    // delete, edit, post, cancel and refresh. Changing the order here would put texts on the wrong
    // buttons.
    const std::vector<std::string> dicas = {"Primeiro", "Anterior", "Próximo", "Último", "Novo",
                                            "Excluir",  "Alterar",  "Confirmar", "Cancelar", "Atualizar"};
    for (ui::TDBNavigator* n : {navVeiculos, navMotoristas}) {
        n->SetHints(dicas);
        // The navigator deletes the row at once, without its standard question.
        n->ConfirmDelete = false;
    }
}

// The person's history is shown by a frame that gets its data sources here and its data module in
// FormCreate. The button asks the data module to open the history, so building the page reads
// nothing.
void TFormContatos::montarHistorico() {
    // ---- 9 Histórico ----
    tsHistorico = pagina(*this, "tsHistorico", "&9 Histórico");
    TMontador hi(*this, tsHistorico);
    btnAbrirHistorico = hi.Botao("btnAbrirHistorico", "Abrir histórico", 120, [this] { DM().AbrirHistorico(true); });
    // Placed by hand: the frame keeps the name its constructor gives it.
    FrameHistorico = new TFrameHistoricoPessoa(this);
    FrameHistorico->SetParent(tsHistorico);
    FrameHistorico->SetBounds(8, 56, 900, 440);
    // These data source objects are still without a dataset when handed over. The frame keeps
    // working later because FormCreate attaches the datasets to the same objects.
    FrameHistorico->SetDataSourceHistorico(&dsHistorico);
    FrameHistorico->SetDataSourcePessoa(&DSLocal);
    FrameHistorico->SetTipoPessoa(3);
}

void TFormContatos::montarBotoes() {
    // ---- Button panel ----
    // The window's own buttons, in a column between "Desistir" and
    // "Fechar", a little wider than the base's (centred on them).
    int topoBotao = BtDesistir->Top() + BtDesistir->Height() + 12;
    // Adds a button to the column and moves topoBotao down by its height plus 5 px, so the order
    // of the calls is the order on screen. The variable is held by reference, which is fine
    // because the lambda is used only inside this method.
    auto botaoPainel = [&](const std::string& nome, const std::string& texto, int altura, std::function<void()> acao) {
        // Botao draws 15 px below its row's top, so starting 15 px higher cancels that and the
        // button lands exactly at topoBotao. Moving 5 px left and adding 10 px of width keeps it
        // centred on the base's button.
        TMontador bp(*this, PnBotoes, BtDesistir->Left() - 5, topoBotao - 15);
        ui::TButton* b = bp.Botao(nome, texto, BtDesistir->Width() + 10, std::move(acao));
        b->SetHeight(altura);
        topoBotao += altura + 5;
        return b;
    };
    btnGrupos = botaoPainel("btnGrupos", "Grupos", 25, [this] { GruposClick(); });
    // Starts disabled because no person is loaded yet; AtualizaBotoes enables it when its
    // conditions are met.
    btnGrupos->SetEnabled(false);
    btnImportarXML = botaoPainel("btnImportarXML", "Importar XML", 25, [this] { ImportarXMLClick(); });
    btnImportarExcel = botaoPainel("btnImportarExcel", "Importar Excel", 25, [this] { ImportarExcelClick(); });
    btnImportarExcel->SetVisible(false);
    btnHistoricoAlteracao = botaoPainel("btnHistoricoAlteracao", "Histórico de\nalteração de dados", 38,
                                        [this] { DM().MostrarHistoricoAlteracoes(); });
    btnHistoricoCliente =
        botaoPainel("btnHistoricoCliente", "&Histórico do cliente", 25, [this] { HistoricoClienteClick(); });
    miContratoCliente = new ui::TMenuItem(this);
    miContratoCliente->SetName("miContratoCliente");
    miContratoCliente->SetCaption("&Contrato do Cliente...");
    miContratoCliente->OnClick = [this](ui::TObject*) { ContratoClienteClick(); };
    MenuRelatorios->Items().Add(miContratoCliente);
    // The base form may not have this button, hence the null test here and again in
    // AtualizaBotoes.
    if (btnDefinirValorSequencia)
        btnDefinirValorSequencia->OnClick = [this](ui::TObject*) { AlterarSequencialClick(); };
}

// Adds keys to boxes that already exist: F4 runs the action beside a box, F5 searches, and F6
// opens the register the value comes from. For codes shown as two boxes, the handler is attached
// to both, so the key works wherever the cursor is.
void TFormContatos::montarTeclas() {
    // ---- Keys ----
    edCPFCNPJ->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) ConsultarCNPJClick();
    };
    edEmail->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) DM().EditarEmailsAdicionais();
    };
    edCEP->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) DM().BuscarCEP(edCEP->Text());
    };
    for (ui::TDBEdit* e : {edCidade, edUF})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) DM().PesquisarCidadeEndereco();
            if (k == ui::VK_F6) abrirTela(ClasseFormCidades());
        };
    for (ui::TDBEdit* e : {edPadVendedor, edNomeVendedor})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) DM().PesquisarVendedor();
            // Sellers are people as well, so this opens the same kind of register as this window.
            // It uses the class directly and so does not go through abrirTela and its menu check.
            if (k == ui::VK_F6) MostrarFormCadastro(ClasseFormContatosDireta(), true);
        };
    for (ui::TDBEdit* e : {edPadPrazo, edDescPrazo})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) DM().PesquisarPrazo();
            if (k == ui::VK_F6) abrirTela(ClasseFormPrazos());
        };
    for (ui::TDBEdit* e : {edPadPreco, edDescPreco})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) DM().PesquisarPreco();
            if (k == ui::VK_F6) abrirTela(ClasseFormPrecos());
        };
    // Grids: the form leaves the keys to a grid while it has the focus (Enter
    // walks its columns and rows); entering one starts on its first column
    // and appends a row to an empty writable grid. A number is typed as the
    // screens show numbers: the field reads it.
    for (ui::TDBGrid* g : {grdAutorizados, grdTaxas, grdContas, grdPIX}) {
        // The grid is captured by value, as the loop variable changes with each turn. The row is
        // appended only if the grid is writable and the dataset is open, empty and modifiable; a
        // grid that already has rows is left where it was.
        g->OnEnter = [this, g](ui::TObject*) {
            KeyPreview = false;
            db::TDataSet* d = g->DataSet();
            g->SetSelectedIndex(0);
            if (!g->ReadOnly() && d && d->Active() && d->IsEmpty() && d->CanModify()) d->Append();
        };
        // Gives the keys back to the form. Without this, the form's own key handling would stay
        // off after the first visit to a grid.
        g->OnExit = [this](ui::TObject*) { KeyPreview = true; };
    }
}

// Joins the controls built in the constructor to the data. The base handler runs first because
// DM() dereferences FDM from the next line on. Datasets are then attached before the handlers and
// look-up panels that read them are set, and visibility and address tabs are worked out last, from
// the finished wiring.
void TFormContatos::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    TDMContatos& dm = DM();
    const std::pair<TDataSource*, db::TDataSet*> ligacoes[] = {
        {&dsClientes, &dm.dstClientes},
        {&dsFornecedores, &dm.dstFornecedores},
        {&dsCooperados, &dm.dstCooperados},
        {&dsTransportadores, &dm.dstTransportadores},
        {&dsConvenio, &dm.dstConvenio},
        {&dsConvenioTaxa, &dm.dstConvenioTaxa},
        {&dsAutorizados, &dm.dstAutorizados},
        {&dsContasEmitente, &dm.dstContasEmitente},
        {&dsChavesPIX, &dm.dstChavesPIX},
        {&dsEnderecos, &dm.dstPessoaEndereco},
        {&dsFuncionario, &dm.dstFuncionario},
        {&dsImovel, &dm.dstImovel},
        {&dsEnderecoImovel, &dm.dstEnderecoImovel},
        {&dsVeiculosTransportador, &dm.dstVeiculosTransportador},
        {&dsMotoristasTransportador, &dm.dstMotoristasTransportador},
        {&dsAnatomia, &dm.dstAnatomia},
        {&dsPessoaImagem, &dm.dstPessoaImagem},
        {&dsHistorico, &dm.TabelaDetalhe}};
    // After this loop the boxes, grids and navigators have data behind them, since they were bound
    // to the data source objects at creation. dsHistorico takes the module's detail table; the
    // others take a dataset of their own.
    for (const auto& [ds, set] : ligacoes) ds->SetDataSet(set);
    dsHistorico.AutoEdit = false;
    FrameHistorico->SetDM(&dm);
    dsHistorico.OnDataChange = [this](TDataSource&, db::TField*) {
        if (!FDestruindo) FrameHistorico->AtualizarBotoes();
    };
    // With AutoEdit off, typing in a bound box does not put the client dataset in edit mode; the
    // same is set for addresses and history. Editing has to be started on purpose.
    dsClientes.AutoEdit = false;
    dsEnderecos.AutoEdit = false;
    // Runs when the current address or one of its fields changes. The map and route buttons follow
    // the data module's answer on whether the address can be located.
    dsEnderecos.OnDataChange = [this](TDataSource&, db::TField*) {
        if (FDestruindo) return;
        const bool localizavel = DM().EnderecoLocalizavel();
        btnVerMapa->SetEnabled(localizavel);
        btnTracarRota->SetEnabled(localizavel);
    };
    dsFornecedores.OnDataChange = [this](TDataSource&, db::TField*) {
        if (!FDestruindo) atualizarDicasTelefone();
    };
    dsConvenio.OnDataChange = [this](TDataSource&, db::TField*) {
        if (FDestruindo) return;
        // The card brand applies only to agreements of type 1, the value the type group stores for
        // card administrators. A closed dataset is tested first and counts as another type.
        const bool cartoes = DM().dstConvenio.Active() && DM().dstConvenio.FieldByName("TIPO")->AsInteger() == 1;
        rgBandeira->SetEnabled(cartoes);
    };
    dsVeiculosTransportador.OnDataChange = [this](TDataSource&, db::TField* f) {
        // A null field stands for a change of the whole record, such as moving to another vehicle.
        // Changes in other single fields are skipped, as ownership is the one that affects the
        // owner's boxes. AplicarVisibilidade itself tests for teardown.
        if (!f || f->FieldName() == "PROPRIEDADE") AplicarVisibilidade();
    };
    dsClientes.OnDataChange = [this](TDataSource&, db::TField*) {
        if (FDestruindo) return;
        const bool porVenda = DM().dstClientes.Active() && DM().dstClientes.FieldByName("PADTIPOCOM")->AsString() == "V";
        edPadComissao->SetEnabled(porVenda);
        lbPadComissao->SetEnabled(porVenda);
    };
    // The look-up panels get their caption, data source, code column, description column, search
    // action and the class of the register to open. Their data source must already have its
    // dataset, so these calls stay below the loop.
    frameTributacao->Inicializar("Tributação: ", &dsClientes, "PADTRIBUTACAO", "DESC_TRIBUTACAO",
                                 [this](ui::TObject*) { DM().PesquisarTributacoes(); }, ClasseFormTributacoes());
    frameClasse->Inicializar("Classe", &dsClientes, "CLASSE", "DESCRICAO_CLASSE",
                             [this](ui::TObject*) { DM().PesquisarClassesCliente(); }, ClasseFormClassesCli());
    static_cast<TFrameEdicaoFormaPagto*>(frameFormaPagamento)->Inicializar("Forma de pagto.:", &dsClientes, "PADFORMAPAG", "SIGLA_PADFORMAPAG",
                                             "DESCRICAO_PADFORMAPAG",
                                             [this](ui::TObject*) { DM().PesquisarFormaPagamento(); },
                                             ClasseFormFormaPagamento());
    // The one panel here that is given an empty search action; the register class is still passed.
    framePais->Inicializar("País", &DSLocal, "PAIS_NASCIMENTO", "NOME_PAIS", {}, ClasseFormPaises());
    frameEquipe->Inicializar("Equipe", &dsFuncionario, "EQUIPE", "NOME_EQUIPE",
                             [this](ui::TObject*) { DM().PesquisarEquipe(); }, ClasseFormEquipesFuncionarios());
    AplicarLayoutVisao();
    RegraCaixaCodigo();
    // Starts with a blank entry so that the client can have no layout chosen, then adds the
    // distinct names found in the report table.
    std::vector<std::string> layouts = {""};
    for (const std::string& n : DM().ValoresDistintos("RELATORIO", "NOME")) layouts.push_back(n);
    cbPedidoGrafico->Items().Clear();
    for (const std::string& n : layouts) cbPedidoGrafico->Items().Add(n);
    AplicarVisibilidade();
    ReconstruirAbasEndereco();
}

// Reads two settings and applies them to the boxes built by montarAnatomiaSaude. It shows one
// arrangement, moves the photo under it, and binds each box to the column of its distance, eye and
// measure. It must run before the vision boxes can show data, because they have no column until
// then.
void TFormContatos::AplicarLayoutVisao() {
    std::string layout, ordem;
    LerConfiguracao("pessoas.anatomia.layout_visao", "0", true, layout, FDM->FBancoDados);
    LerConfiguracao("pessoas.anatonia.ordem_visao", "0", true, ordem, FDM->FBancoDados);
    // A setting that is not a number counts as 0: the compact arrangement, with the left eye in
    // the first row. Layout 1 selects the wide one, and any other number shows neither.
    const int l = rtl::StrToIntDef(rtl::Trim(layout), 0);
    const int o = rtl::StrToIntDef(rtl::Trim(ordem), 0);
    gbVisaoLonge1->SetVisible(l == 0);
    gbVisaoPerto1->SetVisible(l == 0);
    gbVisaoLonge2->SetVisible(l == 1);
    gbVisaoPerto2->SetVisible(l == 1);
    // The photo follows the vision groups shown.
    if (auto* foto = dynamic_cast<ui::TControl*>(FindComponent("gbFoto"))) {
        // Compact: the groups stand side by side, so the photo goes to 72 + 84 + 6 = 162. Wide: it
        // goes below the second group, to 162 + 84 + 6 = 252.
        const ui::TControl* acima = l == 1 ? gbVisaoPerto2 : gbVisaoLonge1;
        foto->SetTop(acima->Top() + acima->Height() + 6);
    }
    const std::string olhos[2] = {o == 0 ? "OE" : "OD", o == 0 ? "OD" : "OE"};
    const std::pair<const char*, const char*> medidas[] = {{"Esf", "EST"}, {"Cil", "CIL"}, {"Eixo", "EIXO"},
                                                           {"DNP", "DNP"}, {"Altura", "ALT"}, {"Adicao", "AD"}};
    for (int s = 1; s <= 2; ++s)
        for (const char* tipo : {"L", "P"})
            for (int c = 1; c <= 2; ++c) {
                // The row number picks the eye through olhos, so swapping the order changes both
                // caption and columns. Example with order 0: edVL1O1Esf, first row of far vision,
                // is bound to VISAO_LONGE_OE_EST; with order 1 the same box shows
                // VISAO_LONGE_OD_EST.
                const std::string olho = olhos[c - 1];
                const std::string sufixo = std::string(tipo) + std::to_string(s) + "O" + std::to_string(c);
                if (auto* lb = dynamic_cast<ui::TLabel*>(FindComponent("lblV" + sufixo)))
                    lb->SetCaption(l == 0 ? olho : (olho == "OE" ? "OLHO ESQUERDO" : "OLHO DIREITO"));
                for (const auto& [nome, coluna] : medidas)
                    if (auto* e = dynamic_cast<ui::TDBEdit*>(FindComponent("edV" + sufixo + nome)))
                        e->SetDataField(std::string("VISAO_") + (*tipo == 'L' ? "LONGE_" : "PERTO_") + olho + "_" +
                                        coluna);
            }
}

// With replication in use, or with no data module, the code cannot be typed: the box is read-only,
// skipped by Tab and drawn in the panel's colour. It is called again on each state change of the
// main data source, which restores the rule if something else altered the box.
void TFormContatos::RegraCaixaCodigo() {
    const bool somenteLeitura = !FDM || FDM->TemReplicacao();
    edCodigo->SetReadOnly(somenteLeitura);
    edCodigo->TabStop = !somenteLeitura;
    edCodigo->SetColor(somenteLeitura ? ui::clBtnFace : ui::clWindow);
}

void TFormContatos::FotoDeArquivoClick() {
    ui::TOpenDialog d;
    d.DefaultExt = "jpg";
    d.Filter = "Todos os arquivos (*.*)|*.*|Imagem JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
    if (d.Execute()) DM().CarregarFoto(d.FileName);
}

void TFormContatos::mostrarBotoesFoto(bool Sim) {
    for (ui::TButton* b : {btnFotoArquivo, btnFotoWebcam, btnFotoRemover}) {
        b->SetVisible(Sim);
        // The buttons lie over the photo in the same group, so they have to be raised above it
        // each time they are shown.
        if (Sim) b->BringToFront();
    }
}

// The check is posted instead of done at once: when the pointer goes from the photo to a button,
// the leave event comes before the enter event, and for a moment both flags are false. The weak
// reference covers a form that is gone by the time the posted call runs.
void TFormContatos::conferirBotoesFoto() {
    ui::Application().Post([w = ui::TWeak<TFormContatos>(this)] {
        if (TFormContatos* f = w.get())
            if (!f->FMouseNaFoto && !f->FMouseNoBotaoFoto) f->mostrarBotoesFoto(false);
    });
}

void TFormContatos::FormShow(ui::TObject* Sender) {
    TFormMCadastro::FormShow(Sender);
    rtl::TIniFile ini(ArquivoIniUsuario());
    // Default half the panel; always room for the title, the splitter and the tabs.
    const int maxima = pnlAutorizados->Height() - 16 - splAutorizados->Height() - splAutorizados->MinSize;
    // Example with the panel at its initial 194 px: the largest grid is 194 - 16 - 5 - 40 = 133
    // px. A saved 300 becomes 133, a saved 10 becomes 40, and with nothing saved the height is 97.
    const int altura = ini.ReadInteger("FormContatos", "GrdAutorizados.Height", pnlAutorizados->Height() / 2);
    grdAutorizados->SetHeight(std::clamp(altura, splAutorizados->MinSize, maxima));
}

void TFormContatos::FormActivate(ui::TObject* Sender) {
    TFormMCadastro::FormActivate(Sender);
    // Set at each activation, so it follows the user logged in at that moment. It takes a master
    // user, and the one with code -1 is left out even as master.
    chkMaster->SetEnabled(Usuario.Master != 0 && Usuario.Codigo != -1);
    // Only a master makes a person a user of the system; the first-run user
    // keeps the box disabled (its new employees are users).
    chkUsuario->SetEnabled(Usuario.Codigo != -1 && Usuario.Master != 0);
}

void TFormContatos::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    TFormMCadastro::FormClose(Sender, Action);
    // Has the main menu apply its permissions again. The main form may be absent, may not be the
    // menu, or may have no such callback, so each step is tested.
    if (ui::TCustomForm* principal = ui::Application().MainForm())
        if (TMenuPrincipal* menu = TMenuPrincipal::De(*principal))
            if (menu->AplicarPermissoesMenu) menu->AplicarPermissoesMenu();
    try {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("FormContatos", "GrdAutorizados.Height", grdAutorizados->Height());
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The user's INI may be read-only; the height is only a preference.
    }
}

// Prepares the boxes when editing starts. Commission per seller can be typed only when the company
// parameter is 'F'; otherwise the boxes are disabled and skipped by Tab. The focus goes to the
// code if it can be typed, and to the registration date if RegraCaixaCodigo has locked it.
void TFormContatos::AoEntrarEdicao() {
    TParametros p(FDM->FBancoDados);
    const bool porVendedor = p.GetTipoComissao() == 'F';
    gbComissaoVendas->SetEnabled(porVendedor);
    for (ui::TDBEdit* e : edComissoesVenda) {
        e->SetEnabled(porVendedor);
        e->TabStop = porVendedor;
    }
    if (edCodigo->CanFocus() && !edCodigo->ReadOnly())
        edCodigo->SetFocus();
    else if (edDataCadastro->CanFocus())
        edDataCadastro->SetFocus();
}

// Works out the enabled state of buttons, navigators and the authorised people's grid from three
// things: the state of the main table, the person's roles and the logged-in user. It depends on
// nothing it set before, so it can be called at any time, and both state changes and
// AplicarVisibilidade do so.
void TFormContatos::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    // The base can call this before the window is built. btnHistoricoCliente is the last panel
    // button created, so once it exists the controls used below exist as well.
    if (!FDM || !btnHistoricoCliente || FDestruindo) return;
    const db::TDataSet& t = FDM->TabelaPrincipal;
    const bool aberto = t.Active() && !t.IsEmpty();
    const bool edicao = editando(&t);
    const bool insercao = t.Active() && t.State() == db::TDataSetState::dsInsert;
    auto papel = [&](const char* n) { return t.Active() && t.FieldByName(n)->AsInteger() != 0; };
    btnHistoricoCliente->SetEnabled(aberto && papel("CLIENTE"));
    if (FrameHistorico) FrameHistorico->AtualizarBotoes();
    grdAutorizados->SetReadOnly(!edicao);
    if (btnDefinirValorSequencia) btnDefinirValorSequencia->SetVisible(Usuario.Master != 0);
    // A new password needs an employee record that is already stored: editing is accepted,
    // inserting is not.
    btnRedefinirSenha->SetEnabled(Usuario.Master != 0 && papel("FUNCIONARIO") && edicao && !insercao);
    // A set with one bit for each navigator button. Outside edit mode only the four moves remain,
    // so vehicles and drivers can be browsed but not changed.
    const ui::TNavButtonSet navegar = (1u << ui::nbFirst) | (1u << ui::nbPrior) | (1u << ui::nbNext) | (1u << ui::nbLast);
    for (ui::TDBNavigator* n : {navVeiculos, navMotoristas}) n->SetVisibleButtons(edicao ? ui::nbAllButtons : navegar);
    for (ui::TButton* b : {btnConsultarCNPJ, btnBuscarCEP, btnEmailsAdicionais}) b->SetEnabled(edicao);
    // A missing employee record counts as not master. The groups button is then offered only to a
    // master user who is editing an employee who is not a master.
    const bool masterPessoa = DM().dstFuncionario.Active() && !DM().dstFuncionario.IsEmpty() &&
                              DM().dstFuncionario.FieldByName("MASTER")->AsInteger() != 0;
    btnGrupos->SetEnabled(Usuario.Master != 0 && edicao && papel("FUNCIONARIO") && !masterPessoa);
}

// Shows or hides what belongs to each role, from the current person's fields. Roles add up:
// someone who is both client and supplier sees both sets. The order inside matters: controls are
// set first, the labels then copy them, and AtualizaBotoes closes the work with the buttons.
void TFormContatos::AplicarVisibilidade() {
    if (!FDM || FDestruindo) return;
    const db::TDataSet& t = FDM->TabelaPrincipal;
    // An empty table gives false for each role, so a window without a record shows just the
    // controls common to everyone.
    auto papel = [&](const char* n) { return t.Active() && !t.IsEmpty() && t.FieldByName(n)->AsInteger() != 0; };
    auto marcado = [&](ui::TDBCheckBox* c) { return c->Checked(); };
    const bool cliente = papel("CLIENTE"), fornecedor = papel("FORNECEDOR"), cooperado = papel("COOPERADO"),
               transportador = papel("TRANSPORTADOR"), convenio = papel("CONVENIO"), funcionario = papel("FUNCIONARIO");
    // These two read the check box and not the field, and count only for employees, so a box left
    // checked from another record has no effect on someone who is not one.
    const bool vendedor = funcionario && marcado(chkVendedor), cobrador = funcionario && marcado(chkCobrador);
    for (ui::TTabSheet* pg : {TsProfissionais, TsConjuge, TsReferencias, TsAvalista, tsAnatomia})
        pg->SetTabVisible(cliente);
    tsTransportador->SetTabVisible(transportador);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edMatricula, edAdmissao, edSaida})
        c->SetVisible(funcionario || cooperado);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edRegiao, rgSituacaoCliente, edMotivo, frameClasse,
                                                                edLimite, edResponsavel, rgTipoResidencia, edInicio,
                                                                edTempo, gbOpcoesCliente})
        c->SetVisible(cliente);
    // The opposite of rgSituacaoCliente, which occupies the same place, so exactly one of them is
    // visible.
    rgSituacaoPessoa->SetVisible(!cliente);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edTelefoneContato, edCelularContato, edEmailContato})
        c->SetVisible(fornecedor);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edSalario, edCargo, frameEquipe, edConjuge, edFilhos,
                                                                chkVendedor, chkUsuario, chkMaster, chkCobrador})
        c->SetVisible(funcionario);
    chkIntermediador->SetVisible(vendedor);
    gbComissaoVendas->SetVisible(vendedor);
    gbDadosCobranca->SetVisible(cobrador);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{rgTipoConvenio, grdTaxas, rgSituacaoPromocional})
        c->SetVisible(convenio);
    // Labels follow the control they name (the "lb" + name rule of the page builder).
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* l = dynamic_cast<ui::TLabel*>(Components(i));
        if (!l || l->Name().size() < 3) continue;
        // Example: lbMatricula looks for edMatricula and takes over its visibility. Labels with no
        // "ed" control of the matching name, like those of the memos, are left as they are. The
        // length test above keeps substr within the name.
        if (auto* c = dynamic_cast<ui::TControl*>(FindComponent("ed" + l->Name().substr(2)))) l->SetVisible(c->Visible());
    }
    const db::TDataSet& v = DM().dstVeiculosTransportador;
    // The owner's data applies only to vehicles whose ownership is 1, third party. No vehicle, a
    // closed dataset or a person who is not a carrier leaves the boxes visible but disabled.
    const bool terceiros = transportador && v.Active() && !v.IsEmpty() && v.FieldByName("PROPRIEDADE")->AsInteger() == 1;
    for (ui::TWinControl* c : controlesProprietario) {
        c->SetEnabled(terceiros);
        // The edits have a label to switch along with them; the option group has its title inside,
        // so no label is found for it and the test skips it.
        if (auto* l = dynamic_cast<ui::TControl*>(FindComponent("lb" + c->Name().substr(2)))) l->SetEnabled(terceiros);
    }
    AtualizaBotoes();
}

// Passing from browsing to editing or back changes what can be typed and clicked, so the code box
// and the buttons are worked out again after the base has reacted.
void TFormContatos::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    RegraCaixaCodigo();
    AtualizaBotoes();
}

// Runs for a single field as well as for a whole new record, where Field is null. The captions and
// simple buttons are refreshed in both cases because that is cheap; the heavier steps at the end
// depend on which field changed.
void TFormContatos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    if (!FDM || !btnWhatsApp || FDestruindo) return;
    const db::TDataSet& t = FDM->TabelaPrincipal;
    if (!t.Active()) return;
    // Anything other than "J" is treated as a natural person, including a type not filled in yet,
    // so a new record starts with the captions for a natural person.
    const bool pessoaFisica = t.FieldByName("TIPO_PESSOA")->AsString() != "J";
    lbNome->SetCaption(pessoaFisica ? "Nome" : "Razão Social");
    lbApelido->SetCaption(pessoaFisica ? "Apelido" : "Nome de Fantasia");
    lbCPFCNPJ->SetCaption(pessoaFisica ? "CPF" : "CNPJ");
    lbRGIE->SetCaption(pessoaFisica ? "RG" : "Insc. Estadual");
    lbNascimento->SetCaption(pessoaFisica ? "Nascimento" : "Fundação");
    if (miContratoCliente) miContratoCliente->SetEnabled(t.FieldByName("CLIENTE")->AsInteger() != 0);
    btnAbrirSite->SetEnabled(!rtl::Trim(t.FieldByName("URL")->AsString()).empty());
    // The two numbers are joined and reduced to digits: one digit in either is enough to enable
    // the button, while text without digits counts as no phone.
    btnWhatsApp->SetEnabled(!rtl::SomenteNumeros(t.FieldByName("TELEFONE")->AsString() +
                                                 t.FieldByName("CELULAR")->AsString())
                                 .empty());
    atualizarDicasTelefone();
    // A null Field has to come first, as the other tests use its name. The six role fields decide
    // which tabs and boxes exist for the person; other fields cannot change that, so typing a name
    // does not run the whole method.
    if (!Field || Field->FieldName() == "CLIENTE" || Field->FieldName() == "FORNECEDOR" ||
        Field->FieldName() == "COOPERADO" || Field->FieldName() == "TRANSPORTADOR" ||
        Field->FieldName() == "CONVENIO" || Field->FieldName() == "FUNCIONARIO")
        AplicarVisibilidade();
    // Another person has been loaded, so the address tabs are read again. While editing they are
    // left alone, which keeps the tab being worked on, and the flag stops a second rebuild from
    // starting inside one.
    if (!Field && !editando(&t) && !FReconstruindo) ReconstruirAbasEndereco();
}

// A phone box's hint is the stored text of its field, or nothing when that
// text has the 10 characters the display mask covers.
void TFormContatos::atualizarDicasTelefone() {
    for (ui::TDBEdit* e : {edTelefone, edFax, edCelular, edTelefoneContato, edCelularContato}) {
        // The field is null while the box has no open dataset behind it, for instance the supplier
        // boxes before their data is open; the hint is then empty. A number of 11 characters does
        // get a hint with its full text.
        const db::TField* f = e->Field();
        const std::string texto = f ? f->AsString() : std::string();
        e->SetHint(rtl::Length(texto) == 10 ? std::string() : texto);
    }
}

// The base undoes the edit first. Only then are the tabs rebuilt from the data, so addresses
// added, renamed or removed during the cancelled edit do not remain on screen.
void TFormContatos::BtDesistirClick(ui::TObject* Sender) {
    TFormMCadastro::BtDesistirClick(Sender);
    ReconstruirAbasEndereco();
}

// ---- Address tabs -----------------------------------------------------------------

void TFormContatos::ReconstruirAbasEndereco() {
    DM().CarregarIndiceEnderecos();
    // From here to the end, adding, removing and selecting pages may raise OnChange; the flag
    // makes AbaEnderecoEscolhida ignore it. Pages are then freed from the last to the first, and
    // the loop ends when the control has none left.
    FReconstruindo = true;
    while (tcEnderecos->PageCount() > 0) ui::Free(tcEnderecos->Pages(tcEnderecos->PageCount() - 1));
    for (const TIndiceEndereco& e : DM().FIndiceEnderecos) {
        auto* aba = new ui::TTabSheet(this);
        aba->SetCaption(e.Caption);
        // Carries the position that SelecionarEndereco expects. A negative Tag marks the "+" page,
        // so real positions must be 0 or more.
        aba->Tag = e.Posicao;
        aba->SetPageControl(tcEnderecos);
    }
    auto* mais = new ui::TTabSheet(this);
    mais->SetCaption("+");
    mais->Tag = -1;
    mais->SetPageControl(tcEnderecos);
    // With no address there is just the "+" page, and nothing is selected here.
    if (!DM().FIndiceEnderecos.empty()) tcEnderecos->SetActivePageIndex(0);
    FReconstruindo = false;
}

// Handles a tab chosen by the user. A real tab moves the address dataset; the "+" tab asks for a
// description and becomes the new address. If that cannot go ahead, the selection returns to the
// last address, so "+" does not stay active over another address's data.
void TFormContatos::AbaEnderecoEscolhida() {
    if (FReconstruindo) return;
    ui::TTabSheet* aba = tcEnderecos->ActivePage();
    if (!aba) return;
    if (aba->Tag >= 0) {
        DM().SelecionarEndereco(aba->Tag);
        return;
    }
    // Address tabs and the index have the same order with "+" after them, so the last address is
    // at size - 1. With two addresses that is tab 1; with none it is -1, and voltar then leaves
    // the selection alone.
    const int anterior = static_cast<int>(DM().FIndiceEnderecos.size()) - 1;
    auto voltar = [&] {
        FReconstruindo = true;
        if (anterior >= 0) tcEnderecos->SetActivePageIndex(anterior);
        FReconstruindo = false;
    };
    // The selection goes back before the exception is thrown, because nothing after the throw
    // would run.
    if (!editando(&FDM->TabelaPrincipal)) {
        voltar();
        throw rtl::Exception("Dados não estão em modo de edição");
    }
    // PageCount includes the "+" page, so it already gives the next number: two addresses and "+"
    // make 3, and the suggestion is "Endereço 3".
    std::string descricao = rtl::Format("Endereço %d", {tcEnderecos->PageCount()});
    if (!ui::InputQuery("Novo endereço", "Informe a descrição do endereço (residência, comercial, contato, etc)",
                        descricao)) {
        voltar();
        return;
    }
    // Must come before the Tag is set below, which reads the position of the entry this call adds
    // at the end of the index.
    DM().AdicionarEndereco(descricao);
    // The page clicked as "+" is turned into the new address and a fresh "+" is added behind it,
    // which keeps "+" last without a rebuild. The flag covers the selection change at the end, as
    // the address is already the current one.
    FReconstruindo = true;
    aba->SetCaption(descricao);
    aba->Tag = DM().FIndiceEnderecos.back().Posicao;
    auto* mais = new ui::TTabSheet(this);
    mais->SetCaption("+");
    mais->Tag = -1;
    mais->SetPageControl(tcEnderecos);
    tcEnderecos->SetActivePage(aba);
    FReconstruindo = false;
}

void TFormContatos::RenomearAbaEndereco() {
    ui::TTabSheet* aba = tcEnderecos->ActivePage();
    // Leaves quietly on the "+" page and outside edit mode. The data module gets no position, only
    // the text, so it renames the address that is current in the dataset, which is the one of the
    // active tab.
    if (!aba || aba->Tag < 0 || !editando(&FDM->TabelaPrincipal)) return;
    std::string descricao = aba->Caption();
    if (!ui::InputQuery("Endereço", "Informe a descrição do endereço (residência, comercial, contato, etc)", descricao))
        return;
    DM().RenomearEndereco(descricao);
    aba->SetCaption(descricao);
}

void TFormContatos::RemoverAbaEndereco() {
    DM().RemoverEndereco();
    // The index has changed, so the tabs are built anew instead of freeing one page; this renews
    // the positions held in the Tags, and the first address becomes the active tab.
    ReconstruirAbasEndereco();
}

// ---- Buttons ----------------------------------------------------------------------

void TFormContatos::RedefinirSenhaClick() {
    DM().RedefinirSenha();
    ui::MessageDlg("Nova senha gerada.\rClique em Gravar para confirmar e exibir a nova senha.", ui::mtInformation,
                   ui::mbOK);
}

void TFormContatos::ConsultarCNPJClick() {
    // F4 in the document box arrives here without passing through the button, so the button's
    // state is tested again. It is enabled only in edit mode.
    if (!btnConsultarCNPJ->Enabled()) return;
    // Drops dots, slash and dash but keeps letters along with digits, so a CNPJ containing letters
    // passes through whole.
    const std::string digitos = ManterCaracteres(
        edCPFCNPJ->Text(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Example: an 11-digit CPF is refused by its length, even if valid, because only a CNPJ can be
    // looked up; 14 characters go on to the check of the number itself. An empty box is not an
    // error and goes on to the data module.
    if (!digitos.empty() && (digitos.size() <= 13 || !CPFCNPJValido(digitos))) throw rtl::Exception("CNPJ inválido");
    DM().ConsultarCNPJ(FormatarCPFCNPJ(digitos));
}

// Imports the chosen files one after another. A failure affects only its own file: the pending
// edit is dropped, the user is told the reason and decides whether to go on. Answering no leaves
// at once, without the final count, and files already imported are not undone here.
void TFormContatos::ImportarXMLClick() {
    ui::TOpenDialog dialogo(this);
    dialogo.Title = "Importar XML Emissor NFE e CTE (Clientes)";
    dialogo.DefaultExt = "xml";
    dialogo.Filter = "Arquivo XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dialogo.AllowMultiSelect = true;
    if (!dialogo.Execute()) return;
    std::vector<std::string> arquivos = dialogo.Files;
    // Covers a dialog that fills only the single name and leaves the list empty.
    if (arquivos.empty() && !dialogo.FileName.empty()) arquivos.push_back(dialogo.FileName);
    int importados = 0;
    for (const std::string& arquivo : arquivos) {
        std::string erro;
        try {
            // A false result and an exception end in the same way, as text in erro, so both go
            // through the single error path below.
            if (DM().ImportarXMLEmissor(arquivo)) ++importados;
            else erro = "O registro não foi gravado";
        } catch (const std::exception& e) {
            erro = e.what();
        }
        if (erro.empty()) continue;
        // Nothing of a failed file stays in edit for the next one.
        if (db::InEditModes(DM().TabelaPrincipal.State())) DM().Desistir();
        if (!Confirmar(rtl::Format("Ocorreu um erro ao carregar o arquivo %s\r\rMensagem: %s\r\rContinuar para o "
                                   "próximo arquivo?",
                                   {arquivo, erro})))
            return;
    }
    ui::MessageDlg(rtl::Format("Importação concluída. %d registros importados", {importados}), ui::mtInformation,
                   ui::mbOK);
}

// The person's contract as a client, previewed, in the print kind of the
// "Contrato" section (the user's INI over the machine-wide one).
void TFormContatos::ContratoClienteClick() {
    if (!miContratoCliente->Enabled() || !ModuloTemRegistro(&DM())) return;
    TIniComum comum;
    rtl::TIniFile usuario(ArquivoIniUsuario());
    // The machine-wide value is passed as the default of the user's one, so it counts only when
    // the user has none; with neither present the kind is 0.
    const int tipo =
        usuario.ReadInteger("Contrato", "TipoImpressao", comum.ReadInteger("Contrato", "TipoImpressao", 0));
    ServicosVendas().ImprimirContratoCliente(0, DM().TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 0, true, tipo);
}

// Opens the client's history after up to two checks: that the screen is available, and that the
// user may see it. Someone without the right can still go on if a supervisor authorises this one
// viewing; the logged-in user's own rights do not change.
void TFormContatos::HistoricoClienteClick() {
    if (!btnHistoricoCliente->Enabled()) return;
    if (!HistoricoCliDisponivel()) {
        indisponivel();
        return;
    }
    TDMContatos& dm = DM();
    // The same test serves for the logged-in user and is handed to the supervisor request, so both
    // are measured by one rule: master, or with the right to see the history.
    auto suficiente = [](const TUsuario& u) { return u.Master != 0 || u.VerHistoCli; };
    if (!suficiente(Usuario)) {
        // The code is padded to five digits, so client 42 appears as 00042 in the request the
        // supervisor sees.
        const std::string texto =
            rtl::Format("Visualizar histórico do cliente %5.5d:%s",
                        {dm.TabelaPrincipal.FieldByName("CODIGO")->AsInteger(),
                         dm.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString()});
        if (dm.SolicitarSupervisor(texto, suficiente) < 1) throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    ui::TCustomForm* form = ServicosFinanceiro().CriarFormHistoricoCli(dm);
    // Frees the form on each way out of the method, including an exception thrown while it is
    // open, so no release is needed after ShowModal.
    struct TLiberar {
        ui::TCustomForm* f;
        ~TLiberar() { ui::Free(f); }
    } liberar{form};
    form->ShowModal();
}

void TFormContatos::ImportarExcelClick() {
    ui::TOpenDialog dialogo(this);
    dialogo.Title = "Abrir arquivo";
    dialogo.DefaultExt = "xlsx";
    dialogo.Filter = "Excel 2007+ (*.xlsx)|*.xlsx|Todos os arquivos (*.*)|*.*";
    if (!dialogo.Execute()) return;
    DM().ImportarPlanilha(dialogo.FileName);
}

void TFormContatos::GruposClick() {
    // Same guard as the button's own state, which AtualizaBotoes keeps; it matters if the method
    // is called by another route.
    if (!btnGrupos->Enabled()) return;
    DM().EditarGrupos();
}

// Lets a master user choose the code of the next person. The sequence holds the last code given,
// so the box offers it plus one and the chosen number is stored minus one.
void TFormContatos::AlterarSequencialClick() {
    if (Usuario.Master == 0) return;
    std::string valor = rtl::IntToStr(FDM->GetValorSequencia() + 1);
    if (!ui::InputQuery("Alterar Sequencial", "Informe o código desejado para o próximo registro: ", valor)) return;
    const int proximo = rtl::KeyedToInt(valor, "Código do próximo registro");
    // Stays 0 if the query reports no row, so the first code accepted is then 1.
    int maior = 0;
    ConsultarLinhas("select max(CODIGO) from PESSOAS", nullptr, [&](db::TIBSQL& q) { maior = q.Fields(0)->AsInteger(); },
                    FDM->FBancoDados);
    // Example: with 120 as the highest code, 120 is refused, as it would repeat an existing one.
    // 121 is accepted and stored as 120, so the next person gets 121.
    if (proximo <= maior)
        throw rtl::Exception(rtl::Format("O próximo código deve ser maior que %d, o maior código em uso", {maior}));
    FDM->SetValorSequencia(proximo - 1);
}

// Two ways to reach this register: this one goes through the menu entry and so suits abrirTela,
// while the one below gives the form class itself, as the seller's F6 key uses it.
const TTela* ClasseFormContatos() { return ClasseFormDoMenu("Pessoas1"); }

TClasseFormCadastro ClasseFormContatosDireta() { return ClasseFormCadastro<TFormContatos>(); }

}  // namespace quarv
