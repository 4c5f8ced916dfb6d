// An NF-e / NFC-e or NFS-e that exists as an XML file recorded as a new fiscal
// note: the checks (file, document, emitter, duplicate), the recipient found
// in or added to the people register, and the note filled from the document
// with the change rules that would recompute the file's values detached.
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/issuing/CarregamentoNFSe.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/PessoaNota.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;

namespace {

// Events detached for the length of a fill and put back, in reverse order,
// when it ends (also by an error).
class TEventosDesligados {
public:
    TEventosDesligados() = default;
    // A copy would hold the same restore steps and run them a second time at its own end, possibly
    // over a handler set in between, so copying is not allowed.
    TEventosDesligados(const TEventosDesligados&) = delete;
    TEventosDesligados& operator=(const TEventosDesligados&) = delete;
    // Religar leaves the list empty, so an explicit call before the scope ends followed by this
    // one puts each handler back once.
    ~TEventosDesligados() { Religar(); }
    // Takes any event that tests as a bool and accepts nullptr, such as OnChange, OnValidate or
    // AfterPost. The event is held by reference until it is put back, so the field or data set
    // that owns it must outlive this object.
    template <class E>
    void Desligar(E& evento) {
        // An event already empty is left out of the list. With two guards on the same event, the
        // inner one therefore records nothing, and the handler comes back when the outer one ends
        // rather than too early.
        if (!evento) return;
        // The handler is copied into the closure before the event is emptied on the next line. The
        // event itself is captured by reference, so the copy goes back to the same place.
        FReligar.push_back([&evento, salvo = evento]() { evento = salvo; });
        evento = nullptr;
    }
    // The imports call this before Gravar, so that the save runs with the handlers attached again,
    // and before giving a note up after an error.
    void Religar() {
        for (auto i = FReligar.rbegin(); i != FReligar.rend(); ++i) (*i)();
        FReligar.clear();
    }

private:
    std::vector<std::function<void()>> FReligar;
};

// The controls of the data sets quiet for the fill.
class TControlesDesligados {
public:
    // The pointers are only borrowed, so the data sets must outlive this object. The destructor
    // enables them again on every way out of the scope, an exception included.
    explicit TControlesDesligados(std::vector<TDataSet*> d) : FDataSets(std::move(d)) {
        for (TDataSet* x : FDataSets) x->DisableControls();
    }
    ~TControlesDesligados() {
        for (TDataSet* x : FDataSets) x->EnableControls();
    }

private:
    std::vector<TDataSet*> FDataSets;
};

// Holds a flag true for the length of a scope. The end writes false rather than the earlier value,
// so it suits a flag that is not already set when the scope begins.
struct TMarca {
    bool& m;
    explicit TMarca(bool& b) : m(b) { m = true; }
    ~TMarca() { m = false; }
};

// Comparing the result with the input also tells whether a text was digits alone, which is how
// NumeroNFSe and NumeroRPS use it.
std::string digitos(const std::string& s) { return rtl::SomenteNumeros(s); }

// The value into a column: money to four places, a floating-point column as
// its double, an integer column as its integer.
void valor(TDataSet& d, const char* c, Currency v) {
    // The field is used without a test, so the column must exist in the data set. A column that
    // may be missing is looked for with FindField first, as SUFRAMA is.
    TField& f = *d.FieldByName(c);
    // The column's own type decides, so the same call works for columns declared as floating point
    // and for those declared as money.
    if (f.DataType() == db::TFieldType::ftFloat) f.SetAsFloat(v.ToDouble());
    else f.SetAsCurrency(v);
}
// The counterpart of valor for quantities, unit prices and computed rates, which may carry more
// than four decimals. A price of 1.23456789 reaches a floating-point column whole, but a money
// column takes it through Currency and its four places.
void numero(TDataSet& d, const char* c, double v) {
    TField& f = *d.FieldByName(c);
    if (f.DataType() == db::TFieldType::ftFloat) f.SetAsFloat(v);
    else f.SetAsCurrency(Currency::FromDouble(v));
}
void texto(TDataSet& d, const char* c, const std::string& v) {
    TField& f = *d.FieldByName(c);
    // A text longer than its column is cut without notice: 75 characters into a column of 60 keep
    // the first 60. Values that must not lose characters are assigned directly instead, as the
    // NFS-e's verification code is. A column that is not text, or has no size, gets the value
    // uncut.
    f.SetAsString(f.Size() > 0 && f.IsText() ? rtl::Copy(v, 1, f.Size()) : v);
}

// A CST column: the code, or nothing where the note gives no group of it.
void cstOuNulo(TDataSet& d, const char* c, const std::string& v) {
    // Null and an empty text are kept apart here: null records that the group was absent.
    if (v.empty()) d.FieldByName(c)->Clear();
    else d.FieldByName(c)->SetAsString(v);
}

// An item's CFOP: its four digits, refused by name otherwise (never 0).
int cfopDoItem(const TProd& p, int Posicao) {
    // Called while the row is being filled, so a refusal here ends the fill, and the import then
    // gives the whole note up.
    const std::string c = rtl::Trim(p.CFOP);
    if (c.size() != 4 || c.find_first_not_of("0123456789") != std::string::npos)
        throw rtl::Exception(rtl::Format("CFOP inválido no item %d da NF-e (CFOP): '%s'", {p.nItem > 0 ? p.nItem : Posicao, c}));
    // The length and digit tests come first, so the conversion can neither fail nor overflow:
    // "5102" gives 5102, while "5.102", "510" and an empty text were refused above.
    return std::stoi(c);
}

// The note's first volume group.
void importarVolume(TDataSet& N, const TTransp& t) {
    // With no volume group the columns keep what the new note started with.
    if (t.Vol.Count() == 0) return;
    // The note has one set of volume columns, so a second or later group of the file is not
    // recorded.
    const TVolCollectionItem& v = t.Vol[0];
    // Up to 15 digits, as the layout gives them; beyond what the column
    // holds it is refused by name rather than stored as another number.
    if (v.qVol > 922337203685477)
        throw rtl::Exception(
            rtl::Format("Quantidade de volumes (qVol) maior do que o sistema guarda: %s", {std::to_string(v.qVol)}));
    // TemQVol tells a quantity given as 0 from one that is absent: the first is stored as 0, the
    // second as null. The limit checked above is the largest whole number that fits Currency,
    // whose four decimals share its 64 bits.
    if (v.TemQVol) N.FieldByName("QUANT_VOLUMES_TRANSP")->SetAsCurrency(Currency(static_cast<long long>(v.qVol)));
    else N.FieldByName("QUANT_VOLUMES_TRANSP")->Clear();
    texto(N, "ESPECIE_VOLUMES_TRANSP", v.esp);
    texto(N, "MARCA_VOLUMES", v.marca);
    texto(N, "NUMERO_VOLUMES", v.nVol);
    valor(N, "PESO_BRUTO", v.pesoB);
    valor(N, "PESO_LIQUIDO", v.pesoL);
}

// The document gives the CEP as a number, which loses its leading zeros. They are put back before
// the mask is applied: 1310100 becomes "01310100" and then "01.310-100".
std::string cepFormatado(int CEP) {
    std::string cep = std::to_string(CEP);
    if (cep.size() < 8) cep = std::string(8 - cep.size(), '0') + cep;
    return ui::FormatMaskText("99.999-999;0", cep);
}

// The ICMS groups that carry modBC, by the group the item gives (a CST
// one, or the Simples Nacional's CSOSN ones), whatever the issuer's regime.
bool temModBC(const TICMS& icms) {
    // The CST text decides first. It is empty for an item of a CSOSN group, and there only CSOSN
    // 900 counts. The answer chooses in importarItem between the file's modBC and a fixed value.
    const std::string cst = CSTICMSParaStr(icms.CST);
    if (cst.empty()) return CSOSNParaStr(icms.CSOSN) == "900";
    return cst == "00" || cst == "10" || cst == "20" || cst == "51" || cst == "70" || cst == "90";
}

// Turns the tax authority's status code into the register's SITUACAO: 100 and 150 (authorized)
// give 0, 101 and 151 (cancelled) give 1, the refusals listed give 3. Any other status gives 4, so
// a code not named here never passes for an authorized note.
int situacaoPorStatus(int cStat) {
    switch (cStat) {
        case 100:
        case 150: return 0;
        case 101:
        case 151: return 1;
        case 110:
        case 301:
        case 302:
        case 303: return 3;
        default: return 4;
    }
}

// The register's freight codes by modFrete.
int fretePorConta(const std::string& modFrete) {
    // The register numbers the first three modes differently from the layout: "0" is stored as 1,
    // "1" as 2 and "2" as 0. Other numbers keep their value, so "3" stays 3, and a text that is no
    // number becomes 9, the layout's code for no freight.
    if (modFrete == "0") return 1;
    if (modFrete == "1") return 2;
    if (modFrete == "2") return 0;
    return rtl::StrToIntDef(modFrete, 9);
}

// The city's name and state by its IBGE code; false when not registered.
bool cidadePorIBGE(db::TIBDatabase* bd, int IBGE, std::string& Nome, std::string& UF) {
    bool achou = false;
    // A missing code is turned into 0 by the callers, so it ends here without a query. Nome and UF
    // are then left as the caller had them.
    if (IBGE <= 0) return false;
    ConsultarLinhas(
        "select first 1 CIDADE, UF from CIDADES where IBGE = :IBGE order by CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("IBGE")->SetAsInteger(IBGE); },
        [&](db::TIBSQL& q) {
            // Runs at most once, since the query asks for the first row only. The order by CODIGO
            // makes the choice the same every time when a code is registered twice.
            achou = true;
            Nome = q.Fields(0)->AsString();
            UF = q.Fields(1)->AsString();
        },
        bd);
    // When this is false the two texts were not touched, so a caller can fill in its own fallback,
    // as preencherNFSeImportada does, or leave the columns alone, as importarServico does.
    return achou;
}

}  // namespace

// ---- The recipient ------------------------------------------------------------------------

namespace {

// What a person added by an import is made of.
struct TNovaPessoa {
    // Already in the register's mask, because it is stored as it stands in CPF_CNPJ. The code that
    // needs bare digits strips it again.
    std::string Documento;   // formatted
    std::string Nome, IE, SUFRAMA, Telefone, Email;
    std::string Logradouro, Numero, Complemento, Bairro, CEP;
    std::string Cidade, UF;
    // An IBGE of 0 means that the document gave none. Both callers also put 1058 in Pais when the
    // document names no country.
    int IBGE = 0, Pais = 1058;
    // Set for the taker of an NFS-e. An NF-e leaves it false, and its IBGE code is then used only
    // when a city has to be added.
    bool PorIBGE = false;   // the city searched by IBGE code (else by name, state and country)
};

}  // namespace

// A person of the document saved to the people register (asked first unless
// Automatico); the module's people register positioned on it. False when
// declined or not saved.
static bool cadastrarPessoaImportada(TDMNotasFiscais& dm, db::TIBDatabase* bd, TDMPessoas2& pessoas,
                                     const TNovaPessoa& p, bool Automatico, bool Perguntar) {
    // Saved automatically or in the people window, it is that register's
    // right: looked at before anything is asked.
    ExigirTelaDoMenu("Pessoas1");
    // Asking and saving without a window are separate choices. An NF-e passes them as opposites,
    // while an NFS-e always asks and never saves without the window.
    if (Perguntar) {
        // The question shows the document's digits and the name, as in "123 - Name", or just the
        // one of the two that exists.
        std::string rotulo = digitos(p.Documento);
        if (!p.Nome.empty()) rotulo = rotulo.empty() ? p.Nome : rotulo + " - " + p.Nome;
        // Refusing returns false, which localizarDestinatario turns into an error that stops the
        // import before any note is begun.
        if (!Confirmar(rtl::Format("%s não está cadastrado. Deseja cadastrar agora?", {rotulo}))) return false;
    }
    // Both modules are made for this one registration, so that the person and the city are edited
    // apart from the register held in pessoas.
    auto* contatos = ui::New<TDMContatos>(&dm, bd);
    auto* cidades = ui::New<TDMCidades>(&dm, bd);
    // Frees both modules on every way out, the early returns and exceptions included, the later
    // one first.
    struct TLiberar {
        ui::TComponent* a;
        ui::TComponent* b;
        ~TLiberar() {
            ui::Free(b);
            ui::Free(a);
        }
    } liberar{contatos, cidades};

    // The city: found, or made and saved.
    int cidade = 0;
    bool achou = false;
    if (p.PorIBGE) {
        // A search by code alone: the name in the document may be spelled differently from the
        // registered one without adding a second city.
        achou = cidades->Localizar("IBGE", std::to_string(p.IBGE));
    } else {
        // Name, state and country must all match, since towns of the same name exist in different
        // states.
        TPesquisaArray pesquisa(3);
        pesquisa[0].Campo = "CIDADE";
        pesquisa[0].Valor = p.Cidade;
        pesquisa[1].Campo = "UF";
        pesquisa[1].Valor = p.UF;
        pesquisa[2].Campo = "PAIS";
        pesquisa[2].Valor = std::to_string(p.Pais);
        achou = cidades->LocalizarVarios(pesquisa);
    }
    // Finding is not taken on trust from the search's answer alone: the table must also stand on a
    // row before its CODIGO is read.
    if (achou && !cidades->TabelaPrincipal.IsEmpty()) {
        cidade = cidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    } else if (!p.Cidade.empty()) {
        // The city has to be saved before the person, because the address row refers to it by
        // CODIGO. It does not depend on the person being saved afterwards.
        cidades->Novo();
        TDataSet& c = cidades->TabelaPrincipal;
        texto(c, "CIDADE", p.Cidade);
        texto(c, "UF", p.UF);
        // Recorded only when known, so a city added without a code is not later mistaken for one
        // with code 0.
        if (p.IBGE > 0) c.FieldByName("IBGE")->SetAsInteger(p.IBGE);
        c.FieldByName("PAIS")->SetAsInteger(p.Pais);
        // Without the city the registration stops, and no person is begun.
        if (!cidades->Gravar()) return false;
        // Read after the save. If the city was neither found nor named in the document, cidade
        // stays 0 and the address is left without one.
        cidade = c.FieldByName("CODIGO")->AsInteger();
    }

    contatos->Novo();
    TDataSet& t = contatos->TabelaPrincipal;
    // The person is marked neither as supplier nor as customer. In the window route the user can
    // still change this before saving.
    t.FieldByName("FORNECEDOR")->SetAsInteger(0);
    t.FieldByName("CLIENTE")->SetAsInteger(0);
    // Fourteen digits are a CNPJ and give "J". A CPF's eleven digits, or no document at all, give
    // "M".
    t.FieldByName("TIPO_PESSOA")->SetAsString(digitos(p.Documento).size() == 14 ? "J" : "M");
    t.FieldByName("CPF_CNPJ")->SetAsString(p.Documento);
    texto(t, "NOME_RAZAOSOCIAL", p.Nome);
    // The document's one name fills both the legal name and the short name.
    texto(t, "APELIDO_FANTASIA", p.Nome);
    {
        // The state registration goes in as the document gives it, without the column's
        // validation. The inner block ends right after, so the rule is back before the person is
        // saved or the window opens.
        TEventosDesligados e;
        e.Desligar(t.FieldByName("RG_IE")->OnValidate);
        texto(t, "RG_IE", p.IE);
    }
    // Tested first because the column may not exist in this data set. The other columns are
    // expected to be there.
    if (t.FindField("SUFRAMA")) texto(t, "SUFRAMA", p.SUFRAMA);
    texto(t, "TELEFONE", p.Telefone);
    texto(t, "EMAIL", p.Email);
    TDataSet& en = contatos->dstPessoaEndereco;
    // Novo may already have left an address row open. Appending only when none exists keeps the
    // person at one address row instead of adding a second, empty one.
    if (!db::InEditModes(en.State())) {
        if (en.IsEmpty()) en.Append();
        else en.Edit();
    }
    texto(en, "LOGRADOURO", p.Logradouro);
    texto(en, "NUMERO", p.Numero);
    texto(en, "COMPLEMENTO", p.Complemento);
    texto(en, "BAIRRO", p.Bairro);
    // Left null rather than written as an empty text, so that the column counts as not given,
    // which the automatic route below relies on.
    if (!p.CEP.empty()) en.FieldByName("CEP")->SetAsString(p.CEP);
    if (cidade > 0) en.FieldByName("CIDADE")->SetAsInteger(cidade);

    if (Automatico) {
        // Saved without a window, a CEP the document does not give stays
        // absent (the people window asks for it at the person's next save);
        // this module is the import's own, so the register's other users
        // still require it.
        if (p.CEP.empty())
            for (TDataSet* d : {static_cast<TDataSet*>(&en), static_cast<TDataSet*>(&contatos->dstEnderecos)})
                d->FieldByName("CEP")->Required = false;
        if (!contatos->Gravar()) return false;
    } else {
        // The window's outcome is not returned here. It is judged from the state of the table just
        // below.
        AbrirFormCadastro(ClasseFormContatosDireta(), contatos, true, true, true);
    }
    // A saved person leaves the table open, on a row and browsing. A closed window without a save
    // leaves it empty or still in edit, and this counts as not registered.
    if (!t.Active() || t.IsEmpty() || t.State() != db::TDataSetState::dsBrowse) return false;
    const int codigo = t.FieldByName("CODIGO")->AsInteger();
    // The person was saved through another module, so the caller's own register has to be moved to
    // it. localizarDestinatario reads CODIGO from there right after a true answer.
    return pessoas.Localizar("CODIGO", std::to_string(codigo)) && !pessoas.TabelaPrincipal.IsEmpty();
}

namespace {

// The recipient positioned on the people register: by document, else by
// name (the search window offered); 0 when the document is "no recipient".
int localizarDestinatario(db::TIBDatabase* bd, TDMPessoas2& pessoas, const std::string& Documento,
                          const std::string& Nome, const std::function<bool()>& Cadastrar) {
    // With a document the name plays no part in the search, so a person registered under another
    // spelling is still found.
    if (!Documento.empty()) {
        // Returns the code straight from the query and does not move pessoas. The other successful
        // ways out leave the register on the person.
        if (const TPessoaNota p = PessoaPorDocumento(bd, Documento); p.Achou) return p.Codigo;
        if (!Cadastrar())
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {std::string("CPF/CNPJ"), Documento + " - " + Nome}));
        // Relies on Cadastrar having left pessoas on the person it saved.
        return pessoas.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    }
    // Without a document an exact name is tried first, silently. The message and the search window
    // follow only when that fails.
    if (pessoas.Localizar("NOME_RAZAOSOCIAL", Nome) && !pessoas.TabelaPrincipal.IsEmpty())
        return pessoas.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    ui::ShowMessage("Destinatário '" + Nome + "' não cadastrado." + "\r\n\r\n" +
                    "Clique OK para selecionar o destinatário manualmente.");
    if (pessoas.Localizar("NOME_RAZAOSOCIAL", Nome, 2, true) && !pessoas.TabelaPrincipal.IsEmpty())
        return pessoas.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    // Registering is offered last, once the user has picked nobody in the window. If that is
    // refused too, the import cannot continue.
    if (!Cadastrar()) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string("Destinatário"), Nome}));
    return pessoas.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
}

}  // namespace

// Only gathers the recipient's data in the common form. The search for the city, the question and
// the save are cadastrarPessoaImportada's. Automatic registration also drops the question, so a
// batch can run unattended.
bool TDMNotasFiscais::CadastrarDestinatarioNFe(const TNFe& nfe, bool CadastrarAutomaticamente) {
    const TEnderDest& e = nfe.Dest.EnderDest;
    TNovaPessoa p;
    // Stripped to digits and masked again, so a document written with or without punctuation is
    // stored the same way and later searches find it.
    p.Documento = FormatarCPFCNPJ(digitos(nfe.Dest.CNPJCPF));
    p.Nome = nfe.Dest.xNome;
    p.IE = nfe.Dest.IE;
    p.SUFRAMA = nfe.Dest.ISUF;
    p.Telefone = e.fone;
    p.Email = nfe.Dest.Email;
    p.Logradouro = e.xLgr;
    p.Numero = e.nro;
    p.Complemento = e.xCpl;
    p.Bairro = e.xBairro;
    // A note without the recipient's CEP (the layout leaves it out) gives
    // none, never a made-up one: the people window opens without it for the
    // user to type, and saved without asking the person has no CEP.
    p.CEP = e.CEP > 0 ? cepFormatado(e.CEP) : std::string();
    p.Cidade = e.xMun;
    p.UF = e.UF;
    // Since PorIBGE stays false, the city is looked for by name, state and country. This code goes
    // only into a city that has to be added.
    p.IBGE = e.cMun;
    p.Pais = e.cPais > 0 ? e.cPais : 1058;
    return cadastrarPessoaImportada(*this, FBancoDados, pessoas(), p, CadastrarAutomaticamente,
                                    !CadastrarAutomaticamente);
}

// ---- NF-e import ---------------------------------------------------------------------------

namespace {

// The change rules that would recompute what the file gives, detached for
// the fill.
void desligarRegrasImportacao(TDMNotasFiscais& m, TEventosDesligados& e) {
    // Called after the recipient is settled and before the note is begun. The handlers stay off
    // until the caller's guard puts them back, just before Gravar.
    TDataSet& N = m.TabelaPrincipal;
    for (const char* c : {"DESTINACAO_MERCADORIAS", "VALOR_DESCONTO", "FATURA_SUBTOTAL", "VALOR_FRETE", "VALOR_SEGURO",
                          "DESPESAS_ACESSORIAS"})
        e.Desligar(N.FieldByName(c)->OnChange);
    // The carrier's document is stored as the file writes it, with no mask applied, so its
    // validation is off during the fill.
    e.Desligar(m.dstTransportador.FieldByName("CPF_CNPJ")->OnValidate);
    e.Desligar(m.dstLocalEntrega.FieldByName("CPF_CNPJ")->OnValidate);
    // Every change rule of the item and service columns: the file's values
    // are kept as they stand (the service-list code's CNAE rule excepted).
    for (TField* f : m.TabelaDetalhe.Fields()) e.Desligar(f->OnChange);
    // TIPO_SERVICO keeps its rule, which may set the CNAE. Whoever wants the file's CNAE to stay
    // must write CNAE_LST after it, as the NFS-e fill does.
    for (TField* f : m.dstServicos.Fields())
        if (f->FieldName() != "TIPO_SERVICO") e.Desligar(f->OnChange);
    // One post per item of the file would otherwise run this handler as many times, over totals
    // that already come from the file.
    e.Desligar(m.TabelaDetalhe.AfterPost);
    // A service row's post recomputes the header totals from the rows.
    e.Desligar(m.dstServicos.AfterPost);
    // The shown-only sums of a row, worked out again on every assignment:
    // the rows are read back after the save.
    e.Desligar(m.TabelaDetalhe.OnCalcFields);
    e.Desligar(m.dstServicos.OnCalcFields);
}

}  // namespace

void TDMNotasFiscais::desistirImportacao() {
    // The import's own note: its protocol came from the file, so nothing of
    // the authority is lost by giving it up.
    try {
        // The base class's Desistir is called by name, so what this class may add to giving up a
        // note is passed over. An error here is swallowed, because the callers are already
        // reporting the one that brought them here.
        if (db::InEditModes(TabelaPrincipal.State())) TDMCadastro1xNQUARV::Desistir();
    } catch (const std::exception&) {
    }
    // Cleared even when nothing was being edited or the cancel failed, so that the next note does
    // not start in that mode.
    FEditandoObservacoes = false;
}

bool TDMNotasFiscais::ImportarXMLNFe(const std::string& FileName, bool CadastrarAutomaticamente,
                                     bool IgnorarDuplicados) {
    if (!rtl::FileExists(FileName)) throw rtl::Exception(rtl::Format("Arquivo %s não existe", {FileName}));
    TDataSet& N = TabelaPrincipal;
    // The import needs to begin a note of its own. With one already being edited it does nothing
    // and returns false, leaving that note as it was.
    if (db::InEditModes(N.State())) return false;
    // The list belongs to the shared component, and the reference nfe taken from it below is used
    // to the end of this method. The list must therefore not be cleared or reloaded until the save
    // is done.
    TNotasFiscais& notas = NFE().NotasFiscais();
    notas.Clear();
    // The file is read once: what is checked, read and stored are its bytes.
    std::string arquivo, texto;
    // A failure to read, convert or load is not reported here. It leaves the list empty, and the
    // test on Count below gives the user one message for all of them.
    try {
        // The raw bytes are what the note will keep. The UTF-8 text made from them serves the
        // reader and the layout check.
        arquivo = rtl::ReadFileBytes(FileName);
        texto = xml::TextoXmlEmUtf8(arquivo);
        notas.LoadFromString(texto, false);
        for (int i = 0; i < notas.Count(); ++i) notas.Items(i).SetNomeArq(FileName);
    } catch (const std::exception&) {
        notas.Clear();
    }
    // The company's own notes are taken as they are, their signature not
    // verified; but a field the layout requires that is absent, or a value
    // not of its form, is no value of the note (and a note the reader
    // could not take is named so).
    try {
        // Runs even if the load above failed, so that a precise complaint about a field wins over
        // the general message. A text that holds no such document at all falls back to the general
        // one.
        VerificarDocumentoRecebido(texto, DocumentoNFe, false);
    } catch (const EDocumentoAusente&) {
        notas.Clear();
    } catch (const std::exception&) {
        notas.Clear();
        throw;
    }
    if (notas.Count() == 0) throw rtl::Exception("Este não é um arquivo de NF-e válido");
    TNFe& nfe = notas.Items(0).NFe();
    // The key is taken from the authorization protocol, so it is empty for a file that holds only
    // the note. That case goes on only if the user agrees.
    const std::string chave = rtl::Trim(nfe.procNFe.chNFe);
    if (chave.empty() &&
        !Confirmar("Arquivo é uma NF-e não processada. Não consta chave da NF-e\r\rImportar mesmo assim?", true))
        return false;
    TParametros par(FBancoDados);
    // Masked like the company's own document, so the comparison does not depend on punctuation in
    // the file.
    const std::string emitente = FormatarCPFCNPJ(digitos(nfe.Emit.CNPJCPF));
    if (rtl::UpperCase(emitente) != rtl::UpperCase(par.GetCNPJCPF()) &&
        !Confirmar(rtl::Format("CNPJ do Emitente da NF-e (%s) é diferente da empresa atual (%s).\r\rImportar mesmo "
                               "assim?",
                               {emitente + " - " + nfe.Emit.xNome, par.GetCNPJCPF() + " - " + par.GetParametro("RAZAOSOCIAL")}),
                   true))
        return false;
    // The register's selection is left on the note found (looked for only
    // when the key is recorded: a search of the register reloads it).
    bool registrada = false;
    if (!chave.empty())
        ConsultarLinhas(
            "select first 1 1 from NOTASFISCAIS where NFE_CHAVE = :CHAVE",
            [&](db::TIBSQL& q) { q.ParamByName("CHAVE")->SetAsString(chave); }, [&](db::TIBSQL&) { registrada = true; },
            FBancoDados);
    // The row found is compared with the key itself before it counts as the duplicate. The
    // register is then left on the existing note.
    if (registrada && Localizar("NFE_CHAVE", chave) && N.Active() && !N.IsEmpty() &&
        N.FieldByName("NFE_CHAVE")->AsString() == chave) {
        // In a batch a known note is passed over with false. Otherwise the user is told by the
        // error below.
        if (IgnorarDuplicados) return false;
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {std::string("NF-e"), chave}));
    }

    // The recipient.
    const std::string modelo = std::to_string(nfe.Ide.modelo);
    // Kept as bare digits for the tests; documento is the masked form that the register is
    // searched by.
    const std::string docDest = digitos(nfe.Dest.CNPJCPF);
    const std::string documento = docDest.empty() ? std::string() : FormatarCPFCNPJ(docDest);
    // A document of fourteen zeros is treated as none at all.
    const bool semDocumento = docDest.empty() || docDest == "00000000000000";
    int destinatario = 0;
    // Model 65 is the NFC-e, which may name nobody. A note of another model without a document
    // still goes to the search by name.
    bool semDestinatario = semDocumento && modelo == "65";
    // An NFC-e's consumer named by a document (and a name) alone, as its
    // layout allows: the people register, which needs an address, could not
    // take it, so an unknown one stays on the note by its document.
    const bool consumidorSemEndereco = modelo == "65" && !semDocumento && rtl::Trim(nfe.Dest.EnderDest.xLgr).empty();
    // Three cases result. An NFC-e without a document gets no recipient; one with a document, no
    // street and no registered person gets none either; everything else is searched, and
    // registered if needed, before the note is begun. The register is consulted first, so a known
    // consumer is still linked.
    if (consumidorSemEndereco && !PessoaPorDocumento(FBancoDados, documento).Achou)
        semDestinatario = true;
    else if (!semDocumento || modelo != "65")
        destinatario = localizarDestinatario(FBancoDados, pessoas(), semDocumento ? std::string() : documento, nfe.Dest.xNome,
                                             [&] { return CadastrarDestinatarioNFe(nfe, CadastrarAutomaticamente); });

    // Declared in this order, the guards end in reverse: the controls come back first, then the
    // flag is cleared. The events are already back by then on the usual paths, which call Religar
    // themselves.
    TEventosDesligados eventos;
    // Stays true through Gravar, since it ends only with the method. The controls stay quiet as
    // long.
    TMarca importando(FImportandoXML);
    TControlesDesligados controles({&N, &TabelaDetalhe, &dstParcelas, &dstNFProcessos, &dstNFNFe});
    desligarRegrasImportacao(*this, eventos);
    try {
        preencherNotaImportada(nfe, arquivo, destinatario, semDestinatario);
        if (modelo == "65") {
            // The next NFC-e number follows an imported one at or above it,
            // committed with the note.
            TDMNotaFiscal geracao(nullptr, FBancoDados);
            const std::string serie = std::to_string(nfe.Ide.serie);
            // Moves the counter forward only. With 120 as the next number, importing 125 sets 126
            // and importing 120 sets 121, while importing 100 changes nothing, so numbers already
            // passed are not offered again.
            if (nfe.Ide.nNF >= geracao.LerConfiguracaoNumero("65", serie, 0)) {
                // The counter is written in the note's own transaction, which must be open first.
                // If the note is not saved, the new number is not kept either.
                TRLocal.EnsureStarted();
                geracao.SetProximoNumero("65", serie, &TRLocal, nfe.Ide.nNF + 1, 0);
            }
        }
    } catch (...) {
        // The new note is given up here, so that the next file of a batch
        // finds the register browsing.
        eventos.Religar();
        // Comes after Religar, so the cancel runs with the register's handlers attached, as a
        // cancel by the user would.
        desistirImportacao();
        throw;
    }
    // The save must run with the rules attached. From here on the file's values are in place, and
    // putting the handlers back does not fire them.
    eventos.Religar();
    const bool gravado = Gravar();
    if (!gravado) {
        desistirImportacao();
        return false;
    }
    // The code and check digit are part of the access key, so the ones from the file replace what
    // is recorded for this number. It comes after the save, and being an update alone it writes
    // nothing when no row has this model, series and number.
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "update NFE_CODIGO set CODIGO = :CODIGO, DV = :DV where MODELO = :MODELO and SERIE = :SERIE and NUMERO = "
            ":NUMERO");
        q.ParamByName("CODIGO")->SetAsInteger(nfe.Ide.cNF);
        q.ParamByName("DV")->SetAsString(std::to_string(nfe.Ide.cDV));
        q.ParamByName("MODELO")->SetAsString(modelo);
        q.ParamByName("SERIE")->SetAsString(std::to_string(nfe.Ide.serie));
        q.ParamByName("NUMERO")->SetAsInteger(nfe.Ide.nNF);
        q.ExecQuery();
        return 0;
    });
    return true;
}

void TDMNotasFiscais::preencherNotaImportada(TNFe& nfe, const std::string& Arquivo, int Destinatario,
                                             bool SemDestinatario) {
    // Expects the register browsing and the rules already detached by the caller. It leaves the
    // note in edit, neither saved nor cancelled, and an exception from here makes the caller give
    // it up.
    TDataSet& N = TabelaPrincipal;
    Novo();
    const TIde& ide = nfe.Ide;
    const std::string modelo = std::to_string(ide.modelo);
    N.FieldByName("NUMERO")->SetAsInteger(ide.nNF);
    N.FieldByName("MODELO")->SetAsString(modelo);
    N.FieldByName("SERIE")->SetAsString(std::to_string(ide.serie));
    // Only the layout's entry type gives "E"; anything else is recorded as an exit.
    N.FieldByName("TIPO")->SetAsString(ide.tpNF == tnEntrada ? "E" : "S");
    // The register's sense is the reverse of the file's: indFinal "1", a final consumer, is stored
    // as 0 and any other value as 1.
    N.FieldByName("DESTINACAO_MERCADORIAS")->SetAsInteger(ConsumidorFinalParaStr(ide.indFinal) == "1" ? 0 : 1);
    N.FieldByName("DESTINO_OPERACAO")->SetAsInteger(rtl::StrToIntDef(DestinoOperacaoParaStr(ide.idDest), 0));
    N.FieldByName("NFE_PRESENCA")->SetAsInteger(rtl::StrToIntDef(PresencaCompradorParaStr(ide.indPres), 0));
    N.FieldByName("SITUACAO")->SetAsInteger(situacaoPorStatus(nfe.procNFe.cStat));
    // A date and time is one number, days before the point and the fraction of a day after it.
    // 45000.75 is split into day 45000 here and 0.75, which is 18:00, on the next line.
    N.FieldByName("DATAEMISSAO")->SetAsDateTime(std::floor(ide.dEmi));
    N.FieldByName("HORAEMISSAO")->SetAsDateTime(ide.dEmi - std::floor(ide.dEmi));
    // A value of 0 means that the file gives no exit date. Both columns are then emptied, so that
    // whatever a new note starts with does not pass for the file's.
    if (ide.dSaiEnt > 0) {
        N.FieldByName("DATASAIDA")->SetAsDateTime(std::floor(ide.dSaiEnt));
        // The time comes from hSaiEnt when the file gives it apart, otherwise from the fraction of
        // dSaiEnt. With dSaiEnt at 45001.5 and no hSaiEnt the exit is at 12:00.
        const rtl::TDateTime hora = ide.hSaiEnt > 0 ? ide.hSaiEnt - std::floor(ide.hSaiEnt) : ide.dSaiEnt - std::floor(ide.dSaiEnt);
        N.FieldByName("HORASAIDA")->SetAsDateTime(hora);
    } else {
        N.FieldByName("DATASAIDA")->Clear();
        N.FieldByName("HORASAIDA")->Clear();
    }
    texto(N, "NATUREZA_OPERACAO", ide.natOp);
    texto(N, "IE_SUBST_TRIBUTARIO", nfe.Emit.IEST);
    N.FieldByName("CRT")->SetAsString(CRTParaStr(nfe.Emit.CRT));
    N.FieldByName("NFE_FINALIDADE")->SetAsString(FinalidadeNFeParaStr(ide.finNFe));
    const std::string tpEmis = TipoEmissaoParaStr(ide.tpEmis);
    N.FieldByName("NFE_TIPO_EMISSAO")->SetAsString(tpEmis);
    // Key, protocol and file are kept for an authorized note, or for one issued under contingency
    // types 4, 5 or 9, which can exist before its authorization. Any other file imported at the
    // user's insistence leaves these columns alone and is not stored.
    if (!nfe.procNFe.nProt.empty() || tpEmis == "4" || tpEmis == "5" || tpEmis == "9") {
        texto(N, "NFE_CHAVE", nfe.procNFe.chNFe);
        texto(N, "NFE_PROTOCOLO_AUTORIZACAO", nfe.procNFe.nProt);
        if (nfe.procNFe.dhRecbto > 0) N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(nfe.procNFe.dhRecbto);
        else N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->Clear();
        // Arquivo holds the file's bytes here, not its path. In preencherNFSeImportada the
        // parameter of the same name is the path.
        SetXMLNota(TDMRepositorioXML::ComDeclaracaoXML(Arquivo));
    }

    // The recipient.
    const TDest& dest = nfe.Dest;
    const TEnderDest& ed = dest.EnderDest;
    // With no link the note still carries the recipient's data copied below.
    if (!SemDestinatario && Destinatario > 0) N.FieldByName("CODIGO_DESTINATARIO")->SetAsInteger(Destinatario);
    // Written after the code, so the recipient's data as it stood in the file is what remains,
    // even if the register now says otherwise.
    texto(N, "NOME_DESTINATARIO", dest.xNome);
    {
        // The document is put in without its validation, then the rule is back at the end of this
        // small block. With no document an empty text is stored, never a mask around nothing.
        TEventosDesligados e;
        e.Desligar(N.FieldByName("CPFCNPJ_DESTINATARIO")->OnValidate);
        const std::string doc = digitos(dest.CNPJCPF);
        N.FieldByName("CPFCNPJ_DESTINATARIO")->SetAsString(doc.empty() ? std::string() : FormatarCPFCNPJ(doc));
    }
    texto(N, "IE_DESTINATARIO", dest.IE);
    // A note of no recipient (an NFC-e's) gives no indicator of one.
    if (dest.CNPJCPF.empty() && dest.idEstrangeiro.empty() && dest.xNome.empty())
        N.FieldByName("TIPO_IE_DESTINATARIO")->Clear();
    else
        N.FieldByName("TIPO_IE_DESTINATARIO")->SetAsString(IndicadorIEDestParaStr(dest.indIEDest));
    texto(N, "DOC_ESTRANGEIRO_DESTINATARIO", dest.idEstrangeiro);
    texto(N, "TELEFONE_DESTINATARIO", ed.fone);
    texto(N, "LOGRADOURO_DESTINATARIO", ed.xLgr);
    // The column gets a number: "120" stays 120, while "S/N" or "12A" becomes 0. The NFS-e fill
    // stores the text as it is instead.
    N.FieldByName("NUMERO_DESTINATARIO")->SetAsString(std::to_string(rtl::StrToIntDef(rtl::Trim(ed.nro), 0)));
    texto(N, "COMPLEMENTO_DESTINATARIO", ed.xCpl);
    texto(N, "BAIRRO_DESTINATARIO", ed.xBairro);
    if (ed.CEP > 0) N.FieldByName("CEP_DESTINATARIO")->SetAsString(cepFormatado(ed.CEP));
    texto(N, "MUNICIPIO_DESTINATARIO", ed.xMun);
    texto(N, "UF_DESTINATARIO", ed.UF);

    // Totals.
    const TICMSTot& t = nfe.Total.ICMSTot;
    const TISSQNtot& ts = nfe.Total.ISSQNtot;
    // The totals come from the file and are not added up from the rows. PIS and COFINS are the
    // exception in form: the layout totals them apart for goods and for services, so 10 and 5 are
    // stored as 15.
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, Currency>>{
             {"BASECALC_ICMS", t.vBC},
             {"VALOR_ICMS", t.vICMS},
             {"BASECALC_ICMS_SUBST", t.vBCST},
             {"VALOR_ICMS_SUBST", t.vST},
             {"VALOR_TOTAL_PRODUTOS", t.vProd},
             {"VALOR_DESCONTO", t.vDesc},
             {"VALOR_FRETE", t.vFrete},
             {"VALOR_SEGURO", t.vSeg},
             {"DESPESAS_ACESSORIAS", t.vOutro},
             {"VALOR_FCP", t.vFCP},
             {"VALOR_FCP_ST", t.vFCPST},
             {"VALOR_FCP_UF_DEST", t.vFCPUFDest},
             {"VALOR_ICMS_UF_DEST", t.vICMSUFDest},
             {"VALOR_ICMS_UF_REM", t.vICMSUFRemet},
             {"BASECALC_QTD_ICMS_MONO", t.qBCMono},
             {"VALOR_ICMS_MONO", t.vICMSMono},
             {"BASECALC_QTD_ICMS_MONO_RETEN", t.qBCMonoReten},
             {"VALOR_ICMS_MONO_RETEN", t.vICMSMonoReten},
             {"BASECALC_QTD_ICMS_MONO_RET", t.qBCMonoRet},
             {"VALOR_ICMS_MONO_RET", t.vICMSMonoRet},
             {"VALOR_TOTAL_IPI", t.vIPI},
             {"VALOR_TOTAL_IPI_DEVOLUCAO", t.vIPIDevol},
             {"VALOR_TOTAL_II", t.vII},
             {"VALOR_ICMS_DESON", t.vICMSDeson},
             {"VALOR_TOTAL_NOTA", t.vNF},
             {"VALOR_TOTAL_SERVICOS", ts.vServ},
             {"VALOR_TOTAL_ISSQN", ts.vISS},
             {"VALOR_TOTAL_PIS", t.vPIS + ts.vPIS},
             {"VALOR_TOTAL_COFINS", t.vCOFINS + ts.vCOFINS}})
        valor(N, c, v);
    N.FieldByName("FRETE_POR_CONTA")->SetAsInteger(fretePorConta(ModalidadeFreteParaStr(nfe.Transp.modFrete)));
    importarVolume(N, nfe.Transp);
    // Later layouts give this indicator on each payment instead of on the note. When it is absent
    // here the column keeps what it had.
    if (ide.indPag != ipNenhum) N.FieldByName("TIPO_PAGAMENTO")->SetAsString(IndicadorPagamentoParaStr(ide.indPag));
    texto(N, "FATURA_NUMERO", rtl::Copy(nfe.Cobr.Fat.nFat, 1, 11));
    valor(N, "FATURA_SUBTOTAL", nfe.Cobr.Fat.vOrig);
    valor(N, "FATURA_DESCONTO", nfe.Cobr.Fat.vDesc);

    // The carrier.
    const TTransp& tr = nfe.Transp;
    // A plate or a trailer alone is enough, even without a named carrier. With none of these no
    // carrier row is made.
    const bool temTransportador = !tr.Transporta.xNome.empty() || !tr.Transporta.CNPJCPF.empty() ||
                                  !tr.veicTransp.placa.empty() || tr.Reboque.Count() > 0;
    if (temTransportador) {
        // Leaves the row ready for editing, which the assignments and the Post below rely on.
        PrepararTransportador();
        TDataSet& d = dstTransportador;
        texto(d, "NOME", tr.Transporta.xNome);
        texto(d, "CPF_CNPJ", tr.Transporta.CNPJCPF);
        texto(d, "IE", tr.Transporta.IE);
        texto(d, "ENDERECO", tr.Transporta.xEnder);
        texto(d, "CIDADE", tr.Transporta.xMun);
        texto(d, "UF", tr.Transporta.UF);
        texto(d, "PLACA_VEICULO", tr.veicTransp.placa);
        texto(d, "UF_PLACAVEICULO", tr.veicTransp.UF);
        texto(d, "RNTRC_VEICULO", tr.veicTransp.RNTC);
        const char* placas[][3] = {{"PLACA_VEICULO2", "UF_PLACAVEICULO2", "RNTRC_VEICULO2"},
                                   {"PLACA_VEICULO3", "UF_PLACAVEICULO3", "RNTRC_VEICULO3"}};
        // The register has columns for two trailers besides the vehicle. A third trailer in the
        // file is not recorded, and with one trailer the second set is not written.
        for (int i = 0; i < 2 && i < tr.Reboque.Count(); ++i) {
            texto(d, placas[i][0], tr.Reboque[i].placa);
            texto(d, placas[i][1], tr.Reboque[i].UF);
            texto(d, placas[i][2], tr.Reboque[i].RNTC);
        }
        d.Post();
    }

    // The withholdings.
    const TretTrib& rt = nfe.Total.retTrib;
    if (rt.vRetPIS != Currency() || rt.vRetCOFINS != Currency() || rt.vRetCSLL != Currency() ||
        rt.vBCIRRF != Currency() || rt.vIRRF != Currency() || rt.vBCRetPrev != Currency() || rt.vRetPrev != Currency()) {
        // The row is made only when at least one amount differs from zero, so a note without
        // withholdings gets none.
        PrepararRetencao();
        TDataSet& d = dstRetencao;
        valor(d, "VALOR_PIS", rt.vRetPIS);
        valor(d, "VALOR_COFINS", rt.vRetCOFINS);
        valor(d, "VALOR_CSLL", rt.vRetCSLL);
        valor(d, "BASECALC_IRRF", rt.vBCIRRF);
        valor(d, "VALOR_IRRF", rt.vIRRF);
        valor(d, "BASECALC_INSS", rt.vBCRetPrev);
        valor(d, "VALOR_INSS", rt.vRetPrev);
        d.Post();
    }

    // Agricultural transit guide and pesticide prescriptions.
    const Tagropecuario& agro = nfe.agropecuario;
    // The number decides whether there is a guide at all; the other fields of the group alone do
    // not create a row.
    if (!rtl::Trim(agro.guiaTransito.nGuia).empty()) {
        EditarGuiaTransitoAgro();
        TDataSet& d = dstGuiaTransitoAgro;
        d.FieldByName("ITEM")->SetAsInteger(1);
        texto(d, "UF_EMISSAO", agro.guiaTransito.UFGuia);
        d.FieldByName("TIPO")->SetAsString(TipoGuiaParaCodigo(agro.guiaTransito.tpGuia));
        texto(d, "SERIE", agro.guiaTransito.serieGuia);
        texto(d, "NUMERO", agro.guiaTransito.nGuia);
        d.Post();
    }
    if (agro.defensivo.Count() > 0) {
        AbrirDefensivoAgro();
        for (int i = 0; i < agro.defensivo.Count(); ++i) {
            TDataSet& d = dstDefensivoAgro;
            d.Append();
            // Prescriptions are numbered from 1 in the order of the file.
            d.FieldByName("ITEM")->SetAsInteger(i + 1);
            texto(d, "NUMERO_RECEITUARIO", agro.defensivo[i].nReceituario);
            d.FieldByName("CPF_EMITENTE")->SetAsString(FormatarCPFCNPJ(digitos(agro.defensivo[i].CPFRespTec)));
            d.Post();
        }
    }

    // Instalments and payments, their numbering and card rules quiet.
    {
        TEventosDesligados e;
        // These handlers number rows and prepare them for the user. The rows here bring their own
        // numbers. The item table is included because the loop over the items also runs inside
        // this block.
        e.Desligar(dstParcelas.BeforeInsert);
        e.Desligar(dstPagamentos.BeforeInsert);
        e.Desligar(TabelaDetalhe.BeforeInsert);
        e.Desligar(dstPagamentos.FieldByName("CNPJ_OPERADORA_CARTAO")->OnValidate);
        for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
            const TDupCollectionItem& dup = nfe.Cobr.Dup[i];
            TDataSet& d = dstParcelas;
            d.Append();
            // Numbered by position, from 1. The file's own number, which may be any text, goes
            // into NUMERO.
            d.FieldByName("NUM_PARCELA")->SetAsInteger(i + 1);
            texto(d, "NUMERO", dup.nDup);
            // A duplicate may leave its due date out (the layout allows it):
            // recorded without one, never on day 0.
            if (dup.dVenc > 0) d.FieldByName("DATA_VENCTO")->SetAsDateTime(dup.dVenc);
            valor(d, "VALOR", dup.vDup);
            d.Post();
        }
        for (int i = 0; i < nfe.pag.Count(); ++i) {
            const TpagCollectionItem& pg = nfe.pag[i];
            TDataSet& d = dstPagamentos;
            d.Append();
            // The position is used only when inserting the row did not already give it a number.
            if (d.FieldByName("ITEM")->IsNull()) d.FieldByName("ITEM")->SetAsInteger(i + 1);
            if (pg.indPag != ipNenhum)
                d.FieldByName("TIPO_PAGAMENTO")->SetAsString(IndicadorPagamentoParaStr(pg.indPag));
            d.FieldByName("FORMA_PAGAMENTO")->SetAsString(FormaPagamentoParaStr(pg.tPag));
            texto(d, "DESCRICAO", pg.xPag);
            valor(d, "VALOR", pg.vPag);
            texto(d, "CNPJ_OPERADORA_CARTAO", pg.CNPJ);
            // No card brand leaves the column null. The payment means above is written in every
            // case.
            if (pg.tBand != bcNenhuma) d.FieldByName("BANDEIRA_CARTAO")->SetAsString(BandeiraCartaoParaStr(pg.tBand));
            texto(d, "CODIGO_AUTORIZACAO_CARTAO", pg.cAut);
            d.Post();
        }

        // Items and service rows.
        valor(N, "VALOR_TOTAL_CREDITO_SN", Currency());
        Currency creditoSN;
        // Three regime codes count as Simples here: the two named values and the one compared by
        // its text "4". importarItem uses this to decide whether a CSOSN may stand beside a CST.
        const bool simples = nfe.Emit.CRT == crtSimplesNacional || nfe.Emit.CRT == crtSimplesExcessoReceita ||
                             CRTParaStr(nfe.Emit.CRT) == "4";
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            TDetCollectionItem& det = nfe.Det[i];
            // A service-list code makes the line a service row; without one it is a goods item.
            // The two kinds go to different data sets, but share the numbering of the file through
            // i + 1.
            if (!rtl::Trim(det.Imposto.ISSQN.cListServ).empty()) importarServico(det, i + 1);
            else {
                importarItem(det, i + 1, simples);
                // Only goods items carry this credit. The sum is written to the header because the
                // rules that would total the rows are detached.
                creditoSN += det.Imposto.ICMS.vCredICMSSN;
            }
        }
        valor(N, "VALOR_TOTAL_CREDITO_SN", creditoSN);
        // Taken after the rows are in, so that a service row added later is numbered past the
        // imported ones.
        FMaiorItemServico = MaiorItem(dstServicos);
    }

    texto(N, "DADOS_ADICIONAIS", nfe.InfAdic.infCpl);
    texto(N, "MENSAGEM_CORPONOTA", nfe.InfAdic.infAdFisco);
    // The place of shipment of an export: the 2.00 layout's pair, else the
    // later layouts' (which the building writes from the same columns).
    const TExporta& ex = nfe.exporta;
    // Each of the two falls back on its own, so a file that gives only one field of the earlier
    // pair still gets the other from the later layouts. An empty result is not written.
    const std::string local = !ex.xLocEmbarq.empty() ? ex.xLocEmbarq : ex.xLocExporta;
    const std::string ufEmbarque = !ex.UFembarq.empty() ? ex.UFembarq : ex.UFSaidaPais;
    if (!local.empty()) texto(N, "LOCAL_EMBARQUE", local);
    if (!ufEmbarque.empty()) texto(N, "UF_EMBARQUE", ufEmbarque);
    for (int i = 0; i < nfe.InfAdic.procRef.Count(); ++i) {
        TDataSet& d = dstNFProcessos;
        // The detail sets are opened on first use, and need to be open before Append. A note
        // without such data does not open them.
        if (!d.Active()) abrirPorNota(dstNFProcessos, false);
        d.Append();
        texto(d, "NUMERO", nfe.InfAdic.procRef[i].nProc);
        d.FieldByName("ORIGEM")->SetAsString(IndicadorProcessoParaStr(nfe.InfAdic.procRef[i].indProc));
        d.Post();
    }

    // Referenced documents.
    const std::string cnpjEmpresa = digitos(TParametros(FBancoDados).GetCNPJCPF());
    for (int i = 0; i < ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& r = ide.NFref[i];
        // The kinds of reference are tested one by one and each goes to its own data set. An entry
        // is therefore recorded under whichever kind it fills in, or not at all if it fills in
        // none of these.
        if (!rtl::Trim(r.refNFe).empty()) {
            if (!dstNFNFe.Active()) abrirPorNota(dstNFNFe, false);
            dstNFNFe.Append();
            texto(dstNFNFe, "CHAVE_NFE", r.refNFe);
            dstNFNFe.Post();
        }
        if (!rtl::Trim(r.RefECF.nCOO).empty()) {
            if (!dstNFCF.Active()) abrirPorNota(dstNFCF, false);
            dstNFCF.Append();
            dstNFCF.FieldByName("CODIGO_MODELO")->SetAsString(ModeloECFParaStr(r.RefECF.modelo));
            dstNFCF.FieldByName("CAIXA_ECF")->SetAsString(r.RefECF.nECF);
            dstNFCF.FieldByName("NUMERO")->SetAsString(r.RefECF.nCOO);
            dstNFCF.Post();
        }
        if (r.RefNF.nNF > 0) {
            if (!dstNFDF.Active()) abrirPorNota(dstNFDF, false);
            TDataSet& d = dstNFDF;
            d.Append();
            d.FieldByName("TIPO")->Clear();
            const std::string cnpj = digitos(r.RefNF.CNPJ);
            // 0 marks a note issued by the company itself, 1 one issued by somebody else.
            if (cnpj == cnpjEmpresa) {
                d.FieldByName("EMITENTE")->SetAsInteger(0);
            } else {
                d.FieldByName("EMITENTE")->SetAsInteger(1);
                // The issuer is linked when registered. When no person has this document the row
                // is kept with EMITENTE 1 and no person.
                ConsultarLinhas(
                    "select first 1 CODIGO, NOME_RAZAOSOCIAL from PESSOAS where CPF_CNPJ = :DOC order by CODIGO",
                    [&](db::TIBSQL& q) { q.ParamByName("DOC")->SetAsString(FormatarCPFCNPJ(cnpj)); },
                    [&](db::TIBSQL& q) {
                        // The validations are off only while the code and name are written, since
                        // both come from the same register row and need no further lookup.
                        TEventosDesligados e;
                        e.Desligar(d.FieldByName("PESSOA")->OnValidate);
                        e.Desligar(d.FieldByName("NOME_RAZAOSOCIAL")->OnValidate);
                        d.FieldByName("PESSOA")->SetAsInteger(q.Fields(0)->AsInteger());
                        d.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(q.Fields(1)->AsString());
                    },
                    FBancoDados);
            }
            // The model takes two digits with a leading zero, so model 1 is stored as "01".
            d.FieldByName("CODIGO_MODELO")->SetAsString(rtl::Format("%.2d", {r.RefNF.modelo}));
            d.FieldByName("SERIE")->SetAsString(std::to_string(r.RefNF.serie));
            d.FieldByName("NUMERO")->SetAsInteger(r.RefNF.nNF);
            d.Post();
        }
    }
}

// Adds one goods row, and a second row for the taxable unit when that differs. Called with the
// item rules detached, so the order of the assignments does not make one column recompute another.
void TDMNotasFiscais::importarItem(TDetCollectionItem& det, int Posicao, bool Simples) {
    TDataSet& d = TabelaDetalhe;
    const TProd& p = det.Prod;
    const TImposto& imp = det.Imposto;
    const TICMS& icms = imp.ICMS;
    d.Append();
    // The file's own item number wins. The position, counted from 1, stands in when the file gives
    // none.
    d.FieldByName("ITEM")->SetAsInteger(p.nItem > 0 ? p.nItem : Posicao);
    // Cut to 16 characters before texto applies the column's own limit.
    texto(d, "COD_ITEM", rtl::Copy(p.cProd, 1, 16));
    texto(d, "DESCRICAO", p.xProd);
    texto(d, "GTIN", p.cEAN);
    texto(d, "CODIGO_BARRAS", p.cBarra);
    texto(d, "CLASS_FISCAL", p.NCM);
    texto(d, "EX_IPI", p.EXTIPI);
    // A malformed CFOP raises here with the row still open. The caller then cancels the whole
    // note, so no partial item is left behind.
    d.FieldByName("CFOP")->SetAsInteger(cfopDoItem(p, Posicao));
    texto(d, "UNIDADE", p.uCom);
    // Quantity and unit price go through numero to keep their extra decimals in a floating-point
    // column. The money amounts below go through valor.
    numero(d, "QUANTIDADE", p.qCom.ToDouble());
    numero(d, "VALOR_UNITARIO", p.vUnCom);
    valor(d, "VALOR_TOTAL", p.vProd);
    valor(d, "VALOR_DESCONTO", p.vDesc);
    valor(d, "VALOR_FRETE", p.vFrete);
    valor(d, "VALOR_SEGURO", p.vSeg);
    valor(d, "VALOR_DESPESAS", p.vOutro);
    // The origin is one digit placed before the tax code: origin "0" with CST "20" gives "020",
    // and origin "1" with CSOSN "102" gives "1102".
    const std::string orig = OrigemMercadoriaParaStr(icms.orig);
    // An item of a CSOSN group (the Simples Nacional's) carries no CST: its
    // origin and CSOSN alone, as the item's grid keeps them.
    const std::string cst = CSTICMSParaStr(icms.CST), csosn = CSOSNParaStr(icms.CSOSN);
    if (!imp.TemICMS) {
        // No ICMS group: no CST of it.
        d.FieldByName("ICMS_CST")->Clear();
        // Both columns are emptied, so that a default of the new row is not read as a tax code of
        // the file.
        d.FieldByName("CSOSN")->Clear();
    } else if (cst.empty() && !csosn.empty()) {
        d.FieldByName("ICMS_CST")->Clear();
        d.FieldByName("CSOSN")->SetAsString(orig + csosn);
    } else {
        // Here the CST is the item's code. A CSOSN that comes along with it is kept only for an
        // issuer under the Simples.
        d.FieldByName("ICMS_CST")->SetAsString(orig + cst);
        if (Simples && !csosn.empty()) d.FieldByName("CSOSN")->SetAsString(orig + csosn);
    }
    // The file's modBC is used only where its group carries that field; reading it for another
    // group would store a value the file never gave. All those cases get "3".
    d.FieldByName("ICMS_MODALIDADE_BC")
        ->SetAsString(imp.TemICMS && temModBC(icms) ? DeterminacaoBaseIcmsParaStr(icms.modBC) : std::string("3"));
    // Percentages, bases and amounts are copied as the file has them and not worked out again.
    // Where two fields of different groups feed one column they are added, which acts as a choice
    // when just one is filled: 2 + 0 stays 2. The deferral pDif fills both the ordinary and the
    // single-phase column.
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, Currency>>{
             {"ICMS", icms.pICMS},
             {"ICMS_REDUCAO_BC", icms.pRedBC},
             {"ICMS_BASECALC", icms.vBC},
             {"VALOR_ICMS", icms.vICMS},
             {"ICMS_DIFERIMENTO", icms.pDif},
             {"VALOR_ICMS_OPERACAO", icms.vICMSOp},
             {"VALOR_ICMS_DIFERIDO", icms.vICMSDif},
             {"VALOR_ICMS_DESON", icms.vICMSDeson},
             {"ICMS_MARGEM_ST", icms.pMVAST},
             {"ICMS_REDUCAO_BC_ST", icms.pRedBCST},
             {"ICMS_BASECALC_ST", icms.vBCST},
             {"ICMS_ST", icms.pICMSST},
             {"VALOR_ICMS_ST", icms.vICMSST},
             {"VALOR_ICMS_DESON_ST", icms.vICMSSTDeson},
             {"ICMS_BASECALC_FCP", icms.vBCFCP},
             {"ICMS_FCP", icms.pFCP},
             {"VALOR_ICMS_FCP", icms.vFCP},
             {"ICMS_DIFERIMENTO_FCP", icms.pFCPDif},
             {"VALOR_ICMS_FCP_DIFERIDO", icms.vFCPDif},
             {"VALOR_ICMS_FCP_EFETIVO", icms.vFCPEfet},
             {"ICMS_BASECALC_FCP_ST", icms.vBCFCPST + icms.vBCFCPSTRet},
             {"ICMS_FCP_ST", icms.pFCPST + icms.pFCPSTRet},
             {"VALOR_ICMS_FCP_ST", icms.vFCPST},
             {"ICMS_BASECALC_QTD_MONO", icms.qBCMono},
             {"ICMS_ADREM", icms.adRemICMS},
             {"VALOR_ICMS_MONO_OP", icms.vICMSMonoOp},
             {"ICMS_MONO_DIFERIMENTO", icms.pDif},
             {"VALOR_ICMS_MONO_DIF", icms.vICMSMonoDif},
             {"VALOR_ICMS_MONO", icms.vICMSMono},
             {"ICMS_BASECALC_QTD_MONO_RETEN", icms.qBCMonoReten},
             {"ICMS_ADREM_RETEN", icms.adRemICMSReten},
             {"VALOR_ICMS_MONO_RETEN", icms.vICMSMonoReten},
             {"ICMS_RED_ALIQ_ADREM", icms.pRedAdRem},
             {"ICMS_BASECALC_QTD_MONO_RET", icms.qBCMonoRet},
             {"ICMS_ADREM_RET", icms.adRemICMSRet},
             {"VALOR_ICMS_MONO_RET", icms.vICMSMonoRet},
             {"CREDITO_SN", icms.pCredSN},
             {"VALOR_CREDITO_SN", icms.vCredICMSSN},
             {"IPI", imp.IPI.pIPI},
             {"IPI_BASECALC", imp.IPI.vBC},
             {"VALOR_IPI", imp.IPI.vIPI},
             {"PERC_DEVOLUCAO", det.pDevol},
             {"VALOR_IPI_DEVOLUCAO", det.vIPIDevol},
             {"II_BASECALC", imp.II.vBc},
             {"VALOR_II", imp.II.vII}})
        valor(d, c, v);
    // The destination state's share, kept in its side row, only when the
    // file gives the group.
    const TICMSUFDest& ud = imp.ICMSUFDest;
    if (ud.vBCUFDest != Currency() || ud.vICMSUFDest != Currency() || ud.vICMSUFRemet != Currency() ||
        ud.vFCPUFDest != Currency() || ud.pICMSUFDest != Currency())
        for (const auto& [c, v] : std::initializer_list<std::pair<const char*, Currency>>{
                 {"ICMS_BASECALC_UF_DEST", imp.ICMSUFDest.vBCUFDest},
                 {"ICMS_BASECALC_FCP_UF_DEST", imp.ICMSUFDest.vBCFCPUFDest},
                 {"ICMS_FCP_UF_DEST", imp.ICMSUFDest.pFCPUFDest},
                 {"ICMS_UF_DEST", imp.ICMSUFDest.pICMSUFDest},
                 {"ICMS_INTERESTADUAL", imp.ICMSUFDest.pICMSInter},
                 {"ICMS_PART_UF_DEST", imp.ICMSUFDest.pICMSInterPart},
                 {"VALOR_FCP_UF_DEST", imp.ICMSUFDest.vFCPUFDest},
                 {"VALOR_ICMS_UF_DEST", imp.ICMSUFDest.vICMSUFDest},
                 {"VALOR_ICMS_UF_REM", imp.ICMSUFDest.vICMSUFRemet}})
            valor(d, c, v);
    // A reason is written only when the file gives one, for the ordinary relief and for the ST
    // relief apart.
    if (icms.motDesICMS != mdiNenhum)
        d.FieldByName("ICMS_MOTIVO_DESON")->SetAsString(MotivoDesoneracaoParaStr(icms.motDesICMS));
    if (icms.motDesICMSST != mdiNenhum)
        d.FieldByName("ICMS_MOTIVO_DESON_ST")->SetAsString(MotivoDesoneracaoParaStr(icms.motDesICMSST));
    // The reason for a reduced rate has meaning only beside a reduction, so the percentage decides
    // whether it is written.
    if (icms.pRedAdRem != Currency())
        d.FieldByName("ICMS_MOTIVO_RED_ALIQ_ADREM")->SetAsString(MotRedAdRemParaStr(icms.motRedAdRem));
    // An absent IPI group gives null. Asking for the CST regardless would store the code that an
    // unfilled group happens to start with.
    if (imp.TemIPI) d.FieldByName("IPI_CST")->SetAsString(CSTIPIParaStr(imp.IPI.CST));
    else d.FieldByName("IPI_CST")->Clear();
    texto(d, "IPI_COD_ENQ", imp.IPI.cEnq);
    // PIS and COFINS: a quantity base for CST 03 and 52.
    const std::string cstPIS = imp.TemPIS ? CSTPISParaStr(imp.PIS.CST) : std::string();
    cstOuNulo(d, "PIS_CST", cstPIS);
    // Under these codes the rate is money per unit and the base is a quantity: 100 units at 0.50
    // give 50. Otherwise the rate is a percentage of a money base. The same two columns serve
    // both, so the CST is needed to read them.
    const bool pisQtd = cstPIS == "03" || cstPIS == "52";
    valor(d, "PIS", pisQtd ? imp.PIS.vAliqProd : imp.PIS.pPIS);
    valor(d, "PIS_BASECALC", pisQtd ? imp.PIS.qBCProd : imp.PIS.vBC);
    valor(d, "VALOR_PIS", imp.PIS.vPIS);
    const std::string cstCOFINS = imp.TemCOFINS ? CSTCOFINSParaStr(imp.COFINS.CST) : std::string();
    cstOuNulo(d, "COFINS_CST", cstCOFINS);
    // Decided from the COFINS code itself, which may differ from the PIS one.
    const bool cofinsQtd = cstCOFINS == "03" || cstCOFINS == "52";
    valor(d, "COFINS", cofinsQtd ? imp.COFINS.vAliqProd : imp.COFINS.pCOFINS);
    valor(d, "COFINS_BASECALC", cofinsQtd ? imp.COFINS.qBCProd : imp.COFINS.vBC);
    valor(d, "VALOR_COFINS", imp.COFINS.vCOFINS);
    // The file gives no import duty rate, so it is worked out: a duty of 50 on a base of 400 gives
    // 12.5. Without a base above zero the column is not written, which also avoids the division.
    if (imp.II.vBc > Currency()) numero(d, "II", imp.II.vII.ToDouble() / imp.II.vBc.ToDouble() * 100);
    // The row has room for a single import addition: the first one of the first declaration.
    if (p.DI.Count() > 0 && p.DI[0].adi.Count() > 0) {
        const TAdiCollectionItem& a = p.DI[0].adi[0];
        d.FieldByName("NUMERO_ADICAO")->SetAsInteger(a.nAdicao);
        d.FieldByName("SEQ_ITEM_ADICAO")->SetAsInteger(a.nSeqAdi);
        texto(d, "COD_FABRICANTE_ADICAO", a.cFabricante);
        valor(d, "DESCONTO_ADICAO", a.vDescDI);
        texto(d, "DRAWBACK", a.nDraw);
    }
    // Comes after the import addition and writes DRAWBACK again, so for an item with both the
    // value of the export group stays.
    if (p.detExport.Count() > 0) {
        const TdetExportCollectionItem& x = p.detExport[0];
        texto(d, "DRAWBACK", x.nDraw);
        texto(d, "EXPORTA_REGISTRO", x.nRE);
        texto(d, "EXPORTA_CHAVE_NFE", x.chNFe);
        valor(d, "EXPORTA_QUANTIDADE", x.qExport);
    }
    d.FieldByName("INFORMACOES_ADICIONAIS")->SetAsString(det.infAdProd);
    // Zero rather than null for the columns that this file has no values for.
    for (const char* c : {"FUNRURAL", "FUNRURAL_BASECALC", "VALOR_FUNRURAL"}) valor(d, c, Currency());
    // The approximate tax load is a percentage of the product less its discount: 200 less 20 is
    // 180, and taxes of 45 give 25. When the discount takes the whole value the result is 0
    // instead of a division by zero.
    const double base = (p.vProd - p.vDesc).ToDouble();
    numero(d, "CARGA_TRIBUTARIA", base != 0 ? imp.vTotTrib.ToDouble() / base * 100 : 0);
    d.FieldByName("SOMAR_TOTAL")->SetAsInteger(1);
    texto(d, "PEDCOMPRA_NUMERO", p.xPed);
    // An order item that is not a number becomes 0, while one not given at all leaves the column
    // untouched.
    if (!rtl::Trim(p.nItemPed).empty())
        d.FieldByName("PEDCOMPRA_ITEM")->SetAsInteger(rtl::StrToIntDef(rtl::Trim(p.nItemPed), 0));
    d.Post();
    // Sold and taxed in the same unit, the item needs no second row. One sold by the box and taxed
    // by the piece gets the taxed unit, quantity and price recorded apart.
    if (rtl::Trim(p.uCom) != rtl::Trim(p.uTrib)) {
        AbrirItensTributavel();
        TDataSet& u = dstItensTributavel;
        // Read back from the posted item, so the side row carries the number that was really
        // stored.
        const int item = d.FieldByName("ITEM")->AsInteger();
        // An existing row for this item is edited rather than doubled. A new one needs the note's
        // and the item's number written by hand.
        if (!u.Locate("ITEM", rtl::Variant(item))) {
            u.Append();
            u.FieldByName("ID_NOTAFISCAL")->SetAsInteger(GetIDNotaFiscal());
            u.FieldByName("ITEM")->SetAsInteger(item);
        } else {
            u.Edit();
        }
        texto(u, "UNIDADE", p.uTrib);
        texto(u, "GTIN", p.cEANTrib);
        texto(u, "CODIGO_BARRAS", p.cBarraTrib);
        u.FieldByName("QUANTIDADE")->SetAsFloat(p.qTrib.ToDouble());
        u.FieldByName("VALOR_UNITARIO")->SetAsFloat(p.vUnTrib);
        u.Post();
    }
}

// The service counterpart of importarItem: same numbering, CFOP check and tax load, but the ISS
// group in place of the ICMS one and no row for a taxable unit.
void TDMNotasFiscais::importarServico(TDetCollectionItem& det, int Posicao) {
    TDataSet& d = dstServicos;
    const TProd& p = det.Prod;
    const TImposto& imp = det.Imposto;
    const TISSQN& iss = imp.ISSQN;
    d.Append();
    // Numbered as in the file, so on a note that mixes both kinds the service rows may have gaps
    // where the goods items stand.
    d.FieldByName("ITEM")->SetAsInteger(p.nItem > 0 ? p.nItem : Posicao);
    texto(d, "COD_ITEM", rtl::Copy(p.cProd, 1, 16));
    texto(d, "DESCRICAO", p.xProd);
    numero(d, "QUANTIDADE", p.qCom.ToDouble());
    texto(d, "UNIDADE", p.uCom);
    numero(d, "VALOR_UNITARIO", p.vUnCom);
    valor(d, "VALOR_TOTAL", p.vProd);
    valor(d, "VALOR_DESCONTO", p.vDesc);
    d.FieldByName("CFOP")->SetAsInteger(cfopDoItem(p, Posicao));
    texto(d, "NCM", p.NCM);
    // The rate is copied from the file as a percentage, and VALOR_ISS below comes from the file
    // too.
    numero(d, "ISS", iss.vAliq.ToDouble());
    // The ordinal of cSitTrib: 1 normal, 2 withheld, 3 substitute, 4 exempt.
    const std::string sit = ISSQNcSitTribParaStr(iss.cSitTrib);
    static const char* const situacoes[] = {"N", "R", "S", "I"};
    // Emptied first, so that a letter outside the table leaves null. "R", for instance, matches at
    // index 1 and is stored as 2.
    d.FieldByName("ISSQN_TIPOTRIB")->Clear();
    for (int i = 0; i < 4; ++i)
        if (sit == situacoes[i]) d.FieldByName("ISSQN_TIPOTRIB")->SetAsInteger(i + 1);
    valor(d, "BASE_CALCULO", iss.vBC);
    valor(d, "VALOR_ISS", iss.vISSQN);
    std::string cidade, uf;
    // The file names the place of the service only by code. When the city is not registered both
    // columns are left as they are.
    if (cidadePorIBGE(FBancoDados, iss.cMunFG, cidade, uf)) {
        texto(d, "CIDADE_OCORRENCIA", cidade);
        texto(d, "UF_OCORRENCIA", uf);
    }
    // Digits alone, so "14.01" is stored as "1401". This column's change rule is still attached
    // and runs on the assignment.
    d.FieldByName("TIPO_SERVICO")->SetAsString(digitos(iss.cListServ));
    // A service takes the percentage and the money base under every CST. The quantity route of
    // importarItem does not exist here.
    numero(d, "PIS", imp.PIS.pPIS.ToDouble());
    cstOuNulo(d, "PIS_CST", imp.TemPIS ? CSTPISParaStr(imp.PIS.CST) : std::string());
    valor(d, "PIS_BASECALC", imp.PIS.vBC);
    valor(d, "VALOR_PIS", imp.PIS.vPIS);
    numero(d, "COFINS", imp.COFINS.pCOFINS.ToDouble());
    cstOuNulo(d, "COFINS_CST", imp.TemCOFINS ? CSTCOFINSParaStr(imp.COFINS.CST) : std::string());
    valor(d, "COFINS_BASECALC", imp.COFINS.vBC);
    valor(d, "VALOR_COFINS", imp.COFINS.vCOFINS);
    valor(d, "VALOR_FRETE", p.vFrete);
    valor(d, "VALOR_SEGURO", p.vSeg);
    valor(d, "VALOR_DESPESAS", p.vOutro);
    d.FieldByName("INFORMACOES_ADICIONAIS")->SetAsString(det.infAdProd);
    const double base = (p.vProd - p.vDesc).ToDouble();
    numero(d, "CARGA_TRIBUTARIA", base != 0 ? imp.vTotTrib.ToDouble() / base * 100 : 0);
    // Marks the row as counting in the note's total, as importarItem does for goods.
    d.FieldByName("SOMAR_TOTAL")->SetAsInteger(1);
    texto(d, "PEDCOMPRA_NUMERO", p.xPed);
    if (!rtl::Trim(p.nItemPed).empty())
        d.FieldByName("PEDCOMPRA_ITEM")->SetAsInteger(rtl::StrToIntDef(rtl::Trim(p.nItemPed), 0));
    // No rates of these withholdings on a service of an NF-e.
    for (const char* c : {"VALOR_INSS", "VALOR_IR", "VALOR_CSLL"}) valor(d, c, Currency());
    d.Post();
}

}  // namespace quarv

// ---- NFS-e import --------------------------------------------------------------------------

namespace quarv {

namespace {

// The outer trim covers an empty part on either side: "Rua" and "A" give "Rua A", and with no
// street type just "A" remains.
std::string juntarAparado(const std::string& a, const std::string& b) { return rtl::Trim(a + " " + b); }

// An NFS-e's number whole: digits alone, at most 15 (as the national numbers
// are); anything else is refused naming the field, never read as 0.
int64_t NumeroNFSe(const std::string& numero) {
    const std::string t = rtl::Trim(numero);
    // The three tests cover a missing number, one too long for the column, and one with anything
    // but digits, such as "12-A". What passes is within 64 bits by far.
    if (t.empty() || t.size() > 15 || digitos(t) != t)
        throw rtl::Exception("Número da NFS-e inválido (Numero): '" + t + "'");
    return rtl::StrToInt64(t);
}

// The RPS number of an NFS-e: 0 when it names none; digits alone otherwise
// (the column holds a 32-bit number), never a number made of part of them.
int NumeroRPS(const std::string& numero) {
    // Works on the trimmed text, so a number of blanks alone counts as none.
    const std::string t = rtl::Trim(numero);
    int v = 0;
    if (t.empty()) return 0;
    // Nine digits reach at most 999999999, below the 32-bit limit of 2147483647. The conversion
    // fills v only after the first two tests have passed.
    if (digitos(t) != t || t.size() > 9 || !rtl::TryStrToInt(t, v))
        throw rtl::Exception("Número do RPS inválido (IdentificacaoRps.Numero): '" + t + "'");
    return v;
}

// What the note must have, held before any question: its number, its RPS
// number's form, its issue date and a service value (which the readers
// never make up from another).
void ConferirNFSeImportada(const nfse::TNFSe& n) {
    // Called for the errors alone; the numbers are read again when the note is filled. Failing
    // here spares the user the questions and the registration of a person for a document that
    // would be refused anyway.
    NumeroNFSe(n.Numero);
    NumeroRPS(n.IdentificacaoRps.Numero);
    // Written as "not above zero" so that a date which is not a number is refused as well.
    if (!(n.DataEmissao > 0)) throw rtl::Exception("Data de emissão da NFS-e ausente (DataEmissao)");
    if (!(n.Servico.Valores.ValorServicos > Currency()))
        throw rtl::Exception("Valor dos serviços da NFS-e ausente ou zero (ValorServicos)");
}

// A rate setting ("impostos.pis") as a number; 0 when unreadable.
double taxaConfiguracao(const char* Chave, db::TIBDatabase* bd) {
    std::string t;
    // A setting not recorded is read as "0".
    LerConfiguracao(Chave, "0", false, t, bd);
    try {
        // A blank setting also counts as 0. One that cannot be read gives 0 too, so a mistyped
        // rate does not stop the import.
        return TextoConfiguracaoParaDecimal(rtl::Trim(t).empty() ? "0" : rtl::Trim(t));
    } catch (const rtl::Exception&) {
        return 0;
    }
}

// The PIS and COFINS of a service row: withheld at the company's rates when
// the value is above 0, otherwise CST 99 and nothing (the rate cleared, or 0
// with ZerarTaxa).
void pisCofinsServico(TDataSet& d, Currency Base, Currency PIS, Currency COFINS, double TaxaPIS, double TaxaCOFINS,
                      bool ZerarTaxa) {
    // One routine for both taxes. Mind the two names that differ only in case: base is the
    // column's name, Base the amount written into it.
    auto um = [&](Currency v, double taxa, const char* t, const char* cst, const char* base, const char* valorCol) {
        if (v > Currency()) {
            // Written if either tax was withheld. When neither was, the column is not touched
            // here.
            d.FieldByName("PISCOFINS_TIPOTRIB")->SetAsInteger(1);
            // The rate comes from the company's settings and the amount from the file, so the
            // amount need not be exactly the rate applied to the base.
            d.FieldByName(t)->SetAsFloat(taxa);
            d.FieldByName(cst)->SetAsString("01");
            valor(d, base, Base);
            valor(d, valorCol, v);
        } else {
            // The itemized rows leave the rate null, the single unified row stores 0.
            if (ZerarTaxa) d.FieldByName(t)->SetAsFloat(0);
            else d.FieldByName(t)->Clear();
            d.FieldByName(cst)->SetAsString("99");
            valor(d, base, Currency());
            valor(d, valorCol, Currency());
        }
    };
    um(PIS, TaxaPIS, "PIS", "PIS_CST", "PIS_BASECALC", "VALOR_PIS");
    um(COFINS, TaxaCOFINS, "COFINS", "COFINS_CST", "COFINS_BASECALC", "VALOR_COFINS");
}

}  // namespace

// Gives the id of the recorded RPS with this series and number, or 0. An RPS already turned into
// an NFS-e is not found, since its model has changed from "3R" to "3E".
int TDMNotasFiscais::LocalizarNotaRPS(const std::string& Serie, int Numero) {
    // NumeroRPS returns 0 when the NFS-e names no RPS, and such a note is always a new one.
    if (Numero == 0) return 0;
    int id = 0;
    ConsultarLinhas(
        "select n.ID_NOTAFISCAL\nfrom NOTASFISCAIS n\nwhere n.MODELO = :MODELO\nand n.SERIE = :SERIE\nand n.NUMERO = "
        ":NUMERO",
        [&](db::TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString("3R");
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
        },
        [&](db::TIBSQL& q) {
            // The query may return several rows; the first is kept and the others are ignored.
            if (id == 0) id = q.Fields(0)->AsInteger();
        },
        FBancoDados);
    return id;
}

// Gathers the taker's data in the same form as CadastrarDestinatarioNFe does for an NF-e. The
// differences are that it always asks, always opens the people window and looks the city up by
// code.
bool TDMNotasFiscais::CadastrarTomadorNFSe(const nfse::TNFSe& n) {
    const nfse::TDadosTomador& t = n.Tomador;
    TNovaPessoa p;
    p.Documento = FormatarCPFCNPJ(digitos(t.IdentificacaoTomador.CpfCnpj));
    p.Nome = t.RazaoSocial;
    p.IE = t.IdentificacaoTomador.InscricaoEstadual;
    p.Telefone = t.Contato.Telefone;
    p.Email = t.Contato.Email;
    p.Logradouro = juntarAparado(t.Endereco.TipoLogradouro, t.Endereco.Endereco);
    p.Numero = t.Endereco.Numero;
    p.Complemento = t.Endereco.Complemento;
    p.Bairro = t.Endereco.Bairro;
    // The CEP comes as text here. Only when it has digits is it stripped and masked, so an absent
    // one stays empty and is asked for in the window.
    if (!digitos(t.Endereco.CEP).empty()) p.CEP = ui::FormatMaskText("99.999-999;0", digitos(t.Endereco.CEP));
    const std::string municipio = t.Endereco.xMunicipio;
    // Some files write the city with its state, as in "Campinas/SP": what stands before the slash
    // is kept. Without a slash find gives npos, and substr then returns the whole name.
    p.Cidade = rtl::Trim(municipio.substr(0, municipio.find('/')));
    p.UF = t.Endereco.UF;
    // The code is 0 when the file has none or it cannot be read. The name above then serves to add
    // the city.
    p.IBGE = rtl::StrToIntDef(digitos(t.Endereco.CodigoMunicipio), 0);
    p.Pais = t.Endereco.CodigoPais > 0 ? t.Endereco.CodigoPais : 1058;
    p.PorIBGE = true;
    return cadastrarPessoaImportada(*this, FBancoDados, pessoas(), p, false, true);
}

bool TDMNotasFiscais::ImportarXMLNFSe(const std::string& FileName, int Provedor) {
    if (!rtl::FileExists(FileName)) throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {FileName}));
    // The path goes along with the bytes because the fill tells by it whether the XML came from a
    // file or was fetched.
    return importarNFSe(rtl::ReadFileBytes(FileName), FileName, Provedor);
}

// Shared by the import of a file and by a document fetched directly, for which Arquivo is empty.
// Order matters: read, check, ask, look for a duplicate, settle the taker, and only then touch the
// note.
bool TDMNotasFiscais::importarNFSe(const std::string& xml, const std::string& Arquivo, int Provedor) {
    TDataSet& N = TabelaPrincipal;
    // As in the NF-e import, a note being edited is left alone and nothing is imported.
    if (db::InEditModes(N.State())) return false;
    nfse::TREZoNFSeX& comp = NFSe();
    comp.NotasFiscais().Clear();
    try {
        // Provedor 0 reads with the provider already configured in the component. Any other number
        // is taken as the provider the user chose for this file.
        if (Provedor != 0) CarregarNFSeComProvedor(comp, xml, static_cast<nfse::TnfseProvedor>(Provedor));
        else comp.NotasFiscais().LoadFromString(xml);
    } catch (const nfse::ENFSeLeitura&) {
        // A value of the file that does not read: refused naming it.
        comp.NotasFiscais().Clear();
        throw;
    } catch (const std::exception&) {
        // Any other failure is reduced to an empty list and reported by the general message below.
        // The reading error caught before it keeps its own text, so that clause has to come first.
        comp.NotasFiscais().Clear();
    }
    if (comp.NotasFiscais().Count() == 0 || rtl::Trim(comp.NotasFiscais().GetItem(0).NFSe().Numero).empty())
        throw rtl::Exception("Este não é um arquivo de NFS-e válido");
    // Points into the component's list, which must stay loaded until the note has been saved.
    const nfse::TNFSe& n = comp.NotasFiscais().GetItem(0).NFSe();
    ConferirNFSeImportada(n);
    if (rtl::Trim(n.Servico.Discriminacao).empty() && n.Servico.ItemServico.Count() == 0 &&
        !Confirmar("Nenhum serviço localizado no arquivo. O arquivo da NFSe pode estar em padrão diferente do "
                   "selecionado.\r\n\r\nDeseja continuar a importação mesmo assim?",
                   true))
        return false;
    TParametros par(FBancoDados);
    const std::string prestador = FormatarCPFCNPJ(digitos(n.Prestador.IdentificacaoPrestador.CpfCnpj));
    // Both documents are compared in the register's mask. A note issued by another company is
    // still accepted if the user insists.
    if (rtl::UpperCase(prestador) != rtl::UpperCase(par.GetCNPJCPF()) &&
        !Confirmar(rtl::Format("CNPJ do Emitente da NF-e (%s) é diferente da empresa atual (%s).\r\rImportar mesmo "
                               "assim?",
                               {prestador + " - " + n.Prestador.RazaoSocial,
                                par.GetCNPJCPF() + " - " + par.GetParametro("RAZAOSOCIAL")}),
                   true))
        return false;
    // The same NFS-e recorded before: its number and verification code (the
    // number read whole: the national numbers reach 13 digits and more, and
    // the column keeps 15).
    const int64_t numero = NumeroNFSe(n.Numero);
    bool duplicada = false;
    ConsultarLinhas(
        "select first 1 1 from NOTASFISCAIS where MODELO = '3E' and NFE_CHAVE = :CODIGO and NUMERO = :NUMERO",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsLargeInt(numero);
            // The verification code is compared as the file gives it, the same form in which the
            // fill stores it in NFE_CHAVE.
            q.ParamByName("CODIGO")->SetAsString(n.CodigoVerificacao);
        },
        [&](db::TIBSQL&) { duplicada = true; }, FBancoDados);
    // Unlike an NF-e there is no quiet way to skip a known note: the caller always gets the error.
    if (duplicada) throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {std::string("NFS-e"), rtl::Trim(n.Numero)}));

    // The service taker.
    const std::string docTomador = digitos(n.Tomador.IdentificacaoTomador.CpfCnpj);
    // Settled before the note is begun, since it can open windows and be refused. A refusal then
    // leaves no half-made note to cancel.
    const int tomador = localizarDestinatario(FBancoDados, pessoas(), docTomador.empty() ? std::string() : FormatarCPFCNPJ(docTomador),
                                              n.Tomador.RazaoSocial, [&] { return CadastrarTomadorNFSe(n); });

    // The same guards as in ImportarXMLNFe, with the same lifetimes: the events come back before
    // Gravar, while the flag and the controls last to the end of the method.
    TEventosDesligados eventos;
    TMarca importando(FImportandoXML);
    TControlesDesligados controles({&N, &TabelaDetalhe, &dstServicos, &dstParcelas, &dstNFProcessos, &dstNFNFe});
    desligarRegrasImportacao(*this, eventos);
    try {
        // The RPS recorded before becomes the NFS-e.
        const int rps = LocalizarNotaRPS(n.IdentificacaoRps.Serie, NumeroRPS(n.IdentificacaoRps.Numero));
        if (rps > 0) {
            // The register must really stand on the RPS before it is altered; otherwise another
            // note would be overwritten. Leaving here is early enough that nothing is in edit yet.
            if (!Localizar("ID_NOTAFISCAL", std::to_string(rps)) || N.IsEmpty() ||
                N.FieldByName("ID_NOTAFISCAL")->AsInteger() != rps)
                return false;
            // The recorded RPS keeps its id and is turned into the NFS-e. Its service rows are
            // removed first, because the fill appends the file's rows and makes the unified one
            // only when it finds none.
            Alterar();
            while (!dstServicos.IsEmpty()) dstServicos.Delete();
        } else {
            Novo();
        }
        // Without a taker document the note gets no link to the people register, whatever person
        // the search by name returned.
        preencherNFSeImportada(n, Arquivo, xml, docTomador.empty() ? 0 : tomador);
    } catch (...) {
        eventos.Religar();
        // For an RPS being turned into an NFS-e this cancels the alteration; for a new note it
        // drops the note.
        desistirImportacao();
        throw;
    }
    eventos.Religar();
    if (!Gravar()) {
        desistirImportacao();
        return false;
    }
    return true;
}

void TDMNotasFiscais::preencherNFSeImportada(const nfse::TNFSe& n, const std::string& Arquivo, const std::string& Xml,
                                             int Tomador) {
    // Unlike preencherNotaImportada this does not begin the note: the caller has already called
    // Novo or Alterar. Columns may therefore hold an earlier RPS's values, which is why so many
    // are cleared or zeroed explicitly.
    TDataSet& N = TabelaPrincipal;
    const nfse::TValores& v = n.Servico.Valores;
    const nfse::TDadosTomador& t = n.Tomador;
    // Written as a 64-bit integer, since up to 15 digits are accepted. The RPS number further down
    // fits an ordinary integer.
    N.FieldByName("NUMERO")->SetAsLargeInt(NumeroNFSe(n.Numero));
    N.FieldByName("MODELO")->SetAsString("3E");
    // The series is a single blank, not an empty text and not the RPS's series, which has its own
    // column.
    N.FieldByName("SERIE")->SetAsString(" ");
    N.FieldByName("TIPO")->SetAsString("S");
    N.FieldByName("DESTINACAO_MERCADORIAS")->SetAsInteger(0);
    N.FieldByName("SITUACAO")->SetAsInteger(n.SituacaoNfse == nfse::snCancelado ? 1 : 0);
    N.FieldByName("DATAEMISSAO")->SetAsDateTime(std::floor(n.DataEmissao));
    N.FieldByName("NATUREZA_OPERACAO")->SetAsString("PRESTAÇÃO DE SERVIÇOS");
    // The layout's regime codes: 1 for an issuer under the Simples Nacional, 3 for the normal
    // regime.
    N.FieldByName("CRT")->SetAsString(n.OptanteSimplesNacional == nfse::snSim ? "1" : "3");
    N.FieldByName("NFE_FINALIDADE")->SetAsString("1");
    N.FieldByName("NFE_TIPO_EMISSAO")->SetAsString("1");
    // The national access key has 50 digits: not cut to the old width.
    N.FieldByName("NFE_CHAVE")->SetAsString(n.CodigoVerificacao);
    if (Arquivo.empty()) {
        // Fetched from the company's city, whose provider gave it.
        SetXMLNota(Xml);
        const nfse::TGeralConfNFSe& g = NFSe().Configuracoes().Geral();
        // City and provider are recorded only for a fetched document. For a file the component's
        // settings say nothing certain about where it came from, so these columns are not written.
        N.FieldByName("NFSE_MUNICIPIO")->SetAsInteger(g.CodigoMunicipio());
        N.FieldByName("NFSE_PROVEDOR")->SetAsString(g.xProvedor());
    } else {
        // Takes the path and stores the file's own content.
        CarregarXMLDeArquivo(Arquivo);
    }
    // These belong to the authorization of an NF-e. They are emptied so that nothing remains from
    // the note being altered.
    N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->Clear();
    N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->Clear();
    texto(N, "RPS_SERIE", n.IdentificacaoRps.Serie);
    N.FieldByName("RPS_NUMERO")->SetAsInteger(NumeroRPS(n.IdentificacaoRps.Numero));
    if (Tomador > 0) N.FieldByName("CODIGO_DESTINATARIO")->SetAsInteger(Tomador);
    texto(N, "NOME_DESTINATARIO", t.RazaoSocial);
    {
        TEventosDesligados e;
        e.Desligar(N.FieldByName("CPFCNPJ_DESTINATARIO")->OnValidate);
        // The document is masked only when there is one, and goes in without its validation, as
        // for an NF-e.
        const std::string doc = digitos(t.IdentificacaoTomador.CpfCnpj);
        N.FieldByName("CPFCNPJ_DESTINATARIO")->SetAsString(doc.empty() ? std::string() : FormatarCPFCNPJ(doc));
    }
    texto(N, "IE_DESTINATARIO", t.IdentificacaoTomador.InscricaoEstadual);
    // The layout's indicator for a recipient who is not a contributor of the ICMS.
    N.FieldByName("TIPO_IE_DESTINATARIO")->SetAsString("9");
    texto(N, "DOC_ESTRANGEIRO_DESTINATARIO", t.IdentificacaoTomador.DocEstrangeiro);
    texto(N, "TELEFONE_DESTINATARIO", t.Contato.Telefone);
    texto(N, "LOGRADOURO_DESTINATARIO", juntarAparado(t.Endereco.TipoLogradouro, t.Endereco.Endereco));
    texto(N, "NUMERO_DESTINATARIO", t.Endereco.Numero);
    texto(N, "COMPLEMENTO_DESTINATARIO", t.Endereco.Complemento);
    texto(N, "BAIRRO_DESTINATARIO", t.Endereco.Bairro);
    texto(N, "CEP_DESTINATARIO", t.Endereco.CEP);
    std::string cidade, uf;
    // The registered name of the city is preferred. When the code is missing or unknown the file's
    // own text is used, including a state written after a slash, if it has one.
    if (!cidadePorIBGE(FBancoDados, rtl::StrToIntDef(digitos(t.Endereco.CodigoMunicipio), 0), cidade, uf)) {
        cidade = t.Endereco.xMunicipio;
        uf = t.Endereco.UF;
    }
    texto(N, "MUNICIPIO_DESTINATARIO", cidade);
    texto(N, "UF_DESTINATARIO", uf);
    // What belongs to goods is set to zero and not left null, which also wipes whatever an altered
    // RPS had there.
    for (const char* c : {"BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_SUBST", "VALOR_ICMS_SUBST", "VALOR_TOTAL_PRODUTOS",
                          "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_REM", "VALOR_FRETE", "VALOR_SEGURO",
                          "VALOR_TOTAL_IPI", "VALOR_TOTAL_IPI_DEVOLUCAO", "VALOR_TOTAL_II", "VALOR_ICMS_DESON",
                          "VALOR_TOTAL_CREDITO_SN", "FATURA_SUBTOTAL", "FATURA_DESCONTO"})
        valor(N, c, Currency());
    valor(N, "VALOR_TOTAL_SERVICOS", v.ValorServicos);
    // Both kinds of discount share one column: 10 conditional and 5 unconditional are stored as
    // 15. The unified service row uses the same sum.
    const Currency desconto = v.DescontoCondicionado + v.DescontoIncondicionado;
    valor(N, "VALOR_DESCONTO", desconto);
    // The register has no column of its own here for the deductions; they are recorded under the
    // accessory expenses.
    valor(N, "DESPESAS_ACESSORIAS", v.ValorDeducoes);
    valor(N, "VALOR_TOTAL_ISSQN", v.ValorIss);
    valor(N, "VALOR_TOTAL_PIS", v.ValorPis);
    valor(N, "VALOR_TOTAL_COFINS", v.ValorCofins);
    // The note's total is the net value that the file states, not the service value less the
    // discounts recorded above.
    valor(N, "VALOR_TOTAL_NOTA", v.ValorLiquidoNfse);
    N.FieldByName("FATURA_NUMERO")->SetAsString("");
    N.FieldByName("FRETE_POR_CONTA")->SetAsInteger(9);
    const nfse::TCondicaoPag condicao = n.CondicaoPagamento.Condicao;
    if (condicao == nfse::cpAPrazo) N.FieldByName("TIPO_PAGAMENTO")->SetAsString("1");
    else N.FieldByName("TIPO_PAGAMENTO")->SetAsString("0");
    texto(N, "DADOS_ADICIONAIS", n.OutrasInformacoes);

    // Instalments of a payment by term.
    if (condicao == nfse::cpAPrazo) {
        TEventosDesligados e;
        e.Desligar(dstParcelas.BeforeInsert);
        while (!dstParcelas.IsEmpty()) dstParcelas.Delete();
        for (int i = 0; i < n.CondicaoPagamento.Parcelas.Count(); ++i) {
            const nfse::TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas[i];
            dstParcelas.Append();
            // The file's number is used when it is one. A text such as "1/3" is not, and the
            // position counted from 1 takes its place.
            dstParcelas.FieldByName("NUM_PARCELA")->SetAsInteger(rtl::StrToIntDef(rtl::Trim(p.Parcela), i + 1));
            dstParcelas.FieldByName("DATA_VENCTO")->SetAsDateTime(p.DataVencimento);
            valor(dstParcelas, "VALOR", p.Valor);
            dstParcelas.Post();
        }
    }

    // The service rows.
    const int cfop = LerConfiguracaoInt("notafiscal.cfop_servicos", 5933, true, FBancoDados);
    const double taxaPIS = taxaConfiguracao("impostos.pis", FBancoDados),
                 taxaCOFINS = taxaConfiguracao("impostos.cofins", FBancoDados);
    // Decides for all rows: the tax type is 2 when the ISS was withheld and 1 otherwise.
    const bool retido = v.IssRetido == nfse::stRetencao;
    std::string cidadeServico, ufServico;
    // The place of the service is one for the whole NFS-e, so it is looked up once. When not
    // registered, the rows leave both columns alone.
    const bool temCidadeServico =
        cidadePorIBGE(FBancoDados, rtl::StrToIntDef(digitos(n.Servico.CodigoMunicipio), 0), cidadeServico, ufServico);
    const std::string cnae = digitos(n.Servico.CodigoCnae);
    // The national standard's service code is the list item's four digits
    // and a two-digit breakdown: the register keeps the list item.
    const bool nacional = NFSe().Configuracoes().Geral().Provedor == nfse::proPadraoNacional;
    // With the national standard "010701" becomes "0107". A code of another length, or of another
    // provider, keeps all its digits.
    auto itemLista = [&](const std::string& codigo) {
        const std::string d = digitos(codigo);
        return nacional && d.size() == 6 ? d.substr(0, 4) : d;
    };
    // What the itemized rows and the unified row have in common, so that the two routes cannot
    // drift apart. The row must already be in edit.
    auto comuns = [&](TDataSet& d) {
        d.FieldByName("NCM")->SetAsString("");
        d.FieldByName("UNIDADE")->SetAsString("UN");
        d.FieldByName("CFOP")->SetAsInteger(cfop);
        if (temCidadeServico) {
            texto(d, "CIDADE_OCORRENCIA", cidadeServico);
            texto(d, "UF_OCORRENCIA", ufServico);
        }
        texto(d, "CNAE_LST", cnae);
        d.FieldByName("SOMAR_TOTAL")->SetAsInteger(1);
    };
    TDataSet& d = dstServicos;
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
        const nfse::TItemServicoCollectionItem& s = n.Servico.ItemServico[i];
        d.Append();
        d.FieldByName("ITEM")->SetAsInteger(i + 1);
        // The city's own code for the service comes first, the general one when that is missing.
        std::string codigo = rtl::Trim(s.CodigoServicoMunicipal.empty() ? s.CodServ : s.CodigoServicoMunicipal);
        std::string descricao = rtl::Trim(s.Descricao);
        // Some files put the code in brackets before the description. "[123] Consultoria" has its
        // bracket at 4, giving the code "123" and the description "Consultoria".
        const size_t fecha = descricao.find(']');
        // Done only when no code came on its own. The test for a missing bracket must precede the
        // subtraction, and a text of more than 16 characters in brackets is taken as part of the
        // description.
        if (codigo.empty() && descricao.rfind("[", 0) == 0 && fecha != std::string::npos && fecha - 1 <= 16) {
            codigo = descricao.substr(1, fecha - 1);
            descricao = rtl::Trim(descricao.substr(fecha + 1));
        }
        texto(d, "COD_ITEM", codigo);
        texto(d, "DESCRICAO", descricao);
        comuns(d);
        numero(d, "QUANTIDADE", s.Quantidade);
        valor(d, "VALOR_UNITARIO", s.ValorUnitario);
        valor(d, "VALOR_TOTAL", s.ValorTotal);
        valor(d, "VALOR_DESCONTO", s.DescontoCondicionado + s.DescontoIncondicionado);
        d.FieldByName("ISS")->SetAsFloat(s.Aliquota);
        // Base, rate and ISS are taken from the item itself; only the withholding is read from the
        // note as a whole.
        valor(d, "BASE_CALCULO", s.BaseCalculo);
        valor(d, "VALOR_ISS", s.ValorISS);
        d.FieldByName("ISSQN_TIPOTRIB")->SetAsInteger(retido ? 2 : 1);
        // An item without its own list code takes the one given for the whole service.
        const std::string lst = itemLista(s.ItemListaServico.empty() ? n.Servico.ItemListaServico : s.ItemListaServico);
        if (!lst.empty()) d.FieldByName("TIPO_SERVICO")->SetAsString(lst);
        // Written once more because assigning TIPO_SERVICO runs its CNAE rule, the one left
        // attached. This makes the file's CNAE the one that stays.
        texto(d, "CNAE_LST", cnae);
        d.FieldByName("INFORMACOES_ADICIONAIS")->SetAsString("");
        for (const char* c : {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}) valor(d, c, Currency());
        // The item's ISS base also serves as the base of PIS and COFINS.
        pisCofinsServico(d, s.BaseCalculo, s.ValorPIS, s.ValorCOFINS, taxaPIS, taxaCOFINS, false);
        // The file gives these withholdings for the note as a whole, so an itemized row carries
        // none of them.
        for (const char* c : {"VALOR_INSS", "VALOR_IR", "VALOR_CSLL"}) valor(d, c, Currency());
        d.Post();
    }
    // True only when the file listed no items, since the rows of an altered RPS were deleted by
    // the caller.
    if (d.IsEmpty()) {
        // The unified service line.
        d.Append();
        d.FieldByName("ITEM")->SetAsInteger(1);
        d.FieldByName("COD_ITEM")->Clear();
        d.FieldByName("DESCRICAO")->SetAsString("[SERVICO UNIFICADO]");
        comuns(d);
        // A quantity of 1 makes the unit price and the total the same value.
        numero(d, "QUANTIDADE", 1);
        valor(d, "VALOR_UNITARIO", v.ValorServicos);
        valor(d, "VALOR_TOTAL", v.ValorServicos);
        valor(d, "VALOR_DESCONTO", desconto);
        d.FieldByName("ISS")->SetAsFloat(v.Aliquota);
        valor(d, "BASE_CALCULO", v.BaseCalculo);
        d.FieldByName("ISSQN_TIPOTRIB")->SetAsInteger(retido ? 2 : 1);
        // The withheld ISS comes in a field of its own, and which of the two is stored follows the
        // tax type written just above.
        valor(d, "VALOR_ISS", retido ? v.ValorIssRetido : v.ValorIss);
        const std::string lst = itemLista(n.Servico.ItemListaServico);
        if (!lst.empty()) d.FieldByName("TIPO_SERVICO")->SetAsString(lst);
        // After TIPO_SERVICO again, for the same reason as in the itemized rows.
        texto(d, "CNAE_LST", cnae);
        pisCofinsServico(d, v.BaseCalculo, v.ValorPis, v.ValorCofins, taxaPIS, taxaCOFINS, true);
        const double servicos = v.ValorServicos.ToDouble();
        // The file gives these withholdings as amounts, so the rates are worked out from them: 15
        // on services of 1000 gives 1.5. The test on the total avoids dividing by zero.
        auto taxa = [&](Currency x) { return servicos > 0 ? x.ToDouble() / servicos * 100 : 0.0; };
        d.FieldByName("IR")->SetAsFloat(taxa(v.ValorIr));
        d.FieldByName("CSLL")->SetAsFloat(taxa(v.ValorCsll));
        d.FieldByName("INSS")->SetAsFloat(taxa(v.ValorInss));
        valor(d, "VALOR_IR", v.ValorIr);
        valor(d, "VALOR_CSLL", v.ValorCsll);
        valor(d, "VALOR_INSS", v.ValorInss);
        // The free text of the service goes here, with each semicolon turned into a line break.
        // DESCRICAO keeps the fixed title.
        d.FieldByName("INFORMACOES_ADICIONAIS")
            ->SetAsString(rtl::StringReplace(n.Servico.Discriminacao, ";", "\r\n", rtl::rfReplaceAll));
        for (const char* c : {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}) valor(d, c, Currency());
        d.Post();
    }
    // Taken once all rows are in, whichever of the two routes made them.
    FMaiorItemServico = MaiorItem(dstServicos);
    texto(N, "RPS_SERIE", n.IdentificacaoRps.Serie);
    N.FieldByName("RPS_NUMERO")->SetAsInteger(NumeroRPS(n.IdentificacaoRps.Numero));
}

}  // namespace quarv
