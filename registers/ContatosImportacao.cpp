// The people register's imports and fills: a person from an issuing
// program's NF-e or CT-e export, people in bulk from a workbook, and a
// company's data from the public company-number look-up.
#include <memory>
#include <set>

#include "common/ConsultaEmpresa.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/Xlsx.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"

using db::TField;

namespace quarv {

namespace {

// The CT-e layout's namespace; every other root is read as an NF-e export.
constexpr const char* kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

// A field's validation handler, detached while the object lives.
class TSemValidacao {
public:
    // Takes the handler out of the field for the scope of this object. The field is held by
    // reference and must outlive it.
    explicit TSemValidacao(TField& Campo) : FCampo(Campo), FHandler(std::move(Campo.OnValidate)) {
        // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly;
        // otherwise validation might still run.
        FCampo.OnValidate = nullptr;
    }
    // Restores the handler on every way out of the scope, exceptions included.
    ~TSemValidacao() { FCampo.OnValidate = std::move(FHandler); }
    // A copy would share the field and put back a handler already moved away, so copying is ruled
    // out.
    TSemValidacao(const TSemValidacao&) = delete;
    TSemValidacao& operator=(const TSemValidacao&) = delete;

private:
    TField& FCampo;
    decltype(TField::OnValidate) FHandler;
};

// The module is created through ui::New, so it is released through ui::Free rather than plain
// delete.
struct TLiberarCidades {
    void operator()(TDMCidades* d) const { ui::Free(d); }
};
using TModuloCidades = std::unique_ptr<TDMCidades, TLiberarCidades>;

TModuloCidades NovoModuloCidades(db::TIBDatabase* Banco) {
    TModuloCidades m(ui::New<TDMCidades>(nullptr, Banco));
    return m;
}

// Creates and saves a city; its code. The cities register's rules apply
// (an IBGE code with a wrong check digit is refused).
int CriarCidade(db::TIBDatabase* Banco, const std::string& Nome, const std::string& UF, const std::string& IBGE,
                const std::string& Pais) {
    // A module of its own, separate from any cities window, freed when the function returns or
    // throws.
    TModuloCidades cidades = NovoModuloCidades(Banco);
    cidades->Novo();
    db::TDataSet& c = cidades->TabelaPrincipal;
    c.FieldByName("CIDADE")->SetAsString(Nome);
    c.FieldByName("UF")->SetAsString(UF);
    // Blank codes are left unset rather than written as empty text; the workbook import passes
    // both as empty.
    if (!rtl::Trim(IBGE).empty()) c.FieldByName("IBGE")->SetAsString(rtl::Trim(IBGE));
    if (!rtl::Trim(Pais).empty()) c.FieldByName("PAIS")->SetAsString(rtl::Trim(Pais));
    // A refused save becomes an exception, so callers never carry on with a city code that was not
    // stored.
    if (!cidades->Gravar()) throw rtl::Exception(rtl::Format("Cidade '%s-%s' não gravada", {Nome, UF}));
    return c.FieldByName("CODIGO")->AsInteger();
}

// The city of an IBGE code, 0 when none is registered with it.
int CidadePorIBGE(db::TIBDatabase* Banco, const std::string& IBGE) {
    const std::string codigo = rtl::Trim(IBGE);
    // Only plain digits are accepted, and at most nine of them: 999999999 fits an int, while ten
    // digits could make stoi throw.
    if (codigo.empty() || rtl::OnlyDigits(codigo) != codigo || codigo.size() > 9) return 0;
    int cidade = 0;
    // Should several cities carry the code, the lowest CODIGO is taken, so repeated imports choose
    // the same one.
    ConsultarLinhas(
        "select first 1 CODIGO from CIDADES where IBGE = :IBGE order by CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("IBGE")->SetAsInteger(std::stoi(codigo)); },
        [&](db::TIBSQL& q) { cidade = q.Fields(0)->AsInteger(); }, Banco);
    return cidade;
}

std::string FormatarCEP(const std::string& CEP) {
    const std::string d = rtl::OnlyDigits(CEP);
    // Without digits the result is empty instead of a mask with bare punctuation. 76874501 becomes
    // 76.874-501.
    return d.empty() ? std::string() : ui::FormatMaskText("99.999-999;0", d);
}

}  // namespace

// ---- Person from an issuing program's export ----------------------------------------

bool TDMContatos::ImportarXMLEmissor(const std::string& Arquivo) {
    xml::TXmlDocument documento = xml::TXmlDocument::LoadFromFile(Arquivo);
    // Stays in force until the function returns, so neither the assignment of RG_IE nor the save
    // below runs that field's handler.
    TSemValidacao semIE(*TabelaPrincipal.FieldByName("RG_IE"));
    const xml::TXmlNode raiz = documento.Root();
    const bool cte = raiz.NamespaceURI() == kNamespaceCTe;
    const xml::TXmlNode registro = raiz.FirstChild();
    if (!registro) throw rtl::Exception("Arquivo sem registro de pessoa: " + Arquivo);

    // Every field read and held to its form before anything is looked up or
    // stored: a file refused names its field and leaves no city behind.
    const bool temCPF = static_cast<bool>(registro.Child("CPF"));
    // Presence of the elements, not their content, decides which document is required, and later
    // whether the person is stored as a company.
    const bool temCNPJ = static_cast<bool>(registro.Child("CNPJ"));
    if (!temCPF && !temCNPJ)
        throw xml::EXmlError("Campo obrigatório ausente em /" + raiz.LocalName() + "/" + registro.LocalName() +
                             ": CPF ou CNPJ");
    const std::string cpf = xml::CampoDaForma(registro, "CPF", "[0-9]{11}", temCPF);
    const std::string cnpj = xml::CampoDaForma(registro, "CNPJ", "[0-9]{14}", temCNPJ);
    const std::string nome = xml::CampoDaForma(registro, "xNome", ".+");
    // The CT-e export keeps the address elements directly in the record, so the record itself
    // stands in for the address group; the NF-e export has them under enderDest.
    const xml::TXmlNode endereco = cte ? registro : xml::GrupoObrigatorio(registro, "enderDest");
    const std::string cidadeNome = xml::CampoDaForma(endereco, "xMun", ".+");
    const std::string uf = xml::CampoDaForma(endereco, cte ? "uf" : "UF", "[A-Z]{2}");
    const std::string cep = xml::CampoDaForma(endereco, cte ? "cep" : "CEP", "[0-9]{8}", false);
    const std::string ibge = xml::CampoDaForma(endereco, "cMun", "[0-9]{7}", false);
    const std::string pais = xml::CampoDaForma(endereco, "cPais", "[0-9]{1,4}", false);
    // A new city's state: the CT-e export writes it again as "UF".
    std::string ufNova = cte ? xml::CampoDaForma(endereco, "UF", "[A-Z]{2}", false) : uf;
    // Without the second state element, a new city gets the same state used in the look-up.
    if (ufNova.empty()) ufNova = uf;
    auto texto = [](const xml::TXmlNode& n, const char* campo) { return rtl::Trim(n.ChildText(campo)); };

    // Looked up by the CPF when there is one; a CNPJ, when present, is what is stored.
    const std::string busca = FormatarCPFCNPJ(temCPF ? cpf : cnpj);
    const std::string documentoPessoa = temCNPJ ? FormatarCPFCNPJ(cnpj) : busca;

    // A registered person is altered in place; otherwise a new one is started. CLIENTE is set to 0
    // only for the new one, so importing again does not change it on an existing person.
    if (Localizar("CPF_CNPJ", busca, 0, false)) {
        Alterar();
    } else {
        Novo();
        TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(0);
    }
    db::TDataSet& t = TabelaPrincipal;
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
    t.FieldByName("TIPO_PESSOA")->SetAsString(temCNPJ ? "J" : "M");
    t.FieldByName("CPF_CNPJ")->SetAsString(documentoPessoa);

    std::string ie;
    if (cte) {
        t.FieldByName("APELIDO_FANTASIA")->SetAsString(texto(registro, "xFant"));
        ie = texto(registro, "ie");
    } else {
        t.FieldByName("APELIDO_FANTASIA")->SetAsString(nome);
        t.FieldByName("EMAIL")->SetAsString(texto(registro, "email"));
        ie = texto(registro, "IE");
    }
    // The state registration goes to RG_IE for a company, but to IE_PRODUTOR for a person known
    // only by CPF.
    t.FieldByName(temCNPJ ? "RG_IE" : "IE_PRODUTOR")->SetAsString(ie);

    db::TDataSet& e = dstPessoaEndereco;
    // The address may already be in edit after Novo or Alterar. If not, an existing address is
    // edited and one is appended only when there is none.
    if (!editando(e)) {
        if (e.IsEmpty()) e.Append();
        else e.Edit();
    }
    e.FieldByName("CEP")->SetAsString(FormatarCEP(cep));
    const std::string rua = texto(endereco, "xLgr");
    // A missing street is stored as a single dot, so the field is never left blank by this import.
    e.FieldByName("LOGRADOURO")->SetAsString(rua.empty() ? "." : rua);
    e.FieldByName("NUMERO")->SetAsString(texto(endereco, "nro"));
    e.FieldByName("COMPLEMENTO")->SetAsString(texto(endereco, "xCpl"));
    e.FieldByName("BAIRRO")->SetAsString(texto(endereco, "xBairro"));

    // The city: by its IBGE code first (a city registered under another
    // spelling is the same city), then by name and UF, else a new one.
    int cidade = CidadePorIBGE(FBancoDados, ibge);
    // Each step runs only when the one before gave 0, so a city is created only after both
    // look-ups fail.
    if (cidade == 0) cidade = CodigoCidade(cidadeNome, uf, FBancoDados);
    if (cidade == 0) cidade = CriarCidade(FBancoDados, cidadeNome, ufNova, ibge, pais);
    e.FieldByName("CIDADE")->SetAsInteger(cidade);

    t.FieldByName("TELEFONE")->SetAsString(texto(registro, "fone"));
    return Gravar();
}

// ---- People from a workbook -----------------------------------------------------------

namespace {

const char* const kInadimplentes = "INADIMPLENTES";

// The digits of the part of a text before its first "/", and the rest after it.
bool SepararTelefone(const std::string& Texto, std::string& Primeiro, std::string& Resto) {
    // Without a slash the function returns false and leaves both outputs untouched; callers then
    // use the whole text they passed in.
    const size_t barra = Texto.find('/');
    if (barra == std::string::npos) return false;
    Primeiro = ManterCaracteres(Texto.substr(0, barra), "0123456789");
    Resto = Texto.substr(barra + 1);
    return true;
}

}  // namespace

// Splits at up to three slashes. Parts cut off by a slash are reduced to digits, while the last
// part keeps its punctuation: "3535-1111/3535-2222" gives "35351111" and "3535-2222".
std::vector<std::string> TDMContatos::SepararTelefones(const std::string& Celula) {
    // TELEFONE, FAX, CELULAR and the fourth, each set only when the cell reaches it.
    std::vector<std::string> r;
    std::string primeiro, resto;
    // A cell with no slash is returned exactly as typed; an empty cell gives one empty number, not
    // an empty list.
    if (!SepararTelefone(Celula, primeiro, resto)) return {Celula};
    r.push_back(primeiro);
    std::string segundo, resto2;
    if (!SepararTelefone(resto, segundo, resto2)) {
        r.push_back(resto);
        return r;
    }
    r.push_back(segundo);
    std::string terceiro, resto3;
    if (!SepararTelefone(resto2, terceiro, resto3)) {
        r.push_back(resto2);
        return r;
    }
    r.push_back(terceiro);
    // The fourth part takes everything left, further slashes included, so the list never has more
    // than four entries.
    r.push_back(rtl::Trim(resto3));
    return r;
}

// Cuts an address from the workbook into street, complement and number. A text of 40 characters
// gives 30 as street and the last 10 as complement; one of up to 30 leaves the complement empty.
std::string TDMContatos::LogradouroSede(const std::string& Endereco, std::string& Complemento, std::string& Numero) {
    std::string e = rtl::Trim(Endereco);
    if (e.empty()) e = "N/A";
    Complemento = rtl::Copy(e, 31, rtl::Length(e));
    Numero.clear();
    // The number is also left where it stands in the text; it is copied out, not removed.
    const size_t marca = e.find("Nº");
    // Reads the digits that directly follow the mark and stops at the first other character:
    // "Nº120-B" gives "120". The mark's length is taken from the string because the sign may use
    // more than one byte.
    if (marca != std::string::npos)
        for (size_t i = marca + std::string("Nº").size(); i < e.size() && e[i] >= '0' && e[i] <= '9'; ++i)
            Numero += e[i];
    return rtl::Copy(e, 1, 30);
}

// Compares trimmed text as written in the sheets, without normalizing punctuation, so it must be
// given the raw cell and not the formatted document.
bool TDMContatos::ConstaInadimplentes(const std::string& Documento) const {
    return FInadimplentes.count(rtl::Trim(Documento)) > 0;
}

// Saves row by row with no transaction around the whole run: a failure stops at its row, and rows
// already saved remain. Column checks, the list of defaulters and the address question all come
// before the first row.
int TDMContatos::ImportarPlanilha(const std::string& Arquivo) {
    // Each row starts a new record in the main table, which would collide with an edit in
    // progress.
    if (editando(TabelaPrincipal)) throw rtl::Exception("Dados em edição");
    TADataSets conjuntos;
    GetDataSets(conjuntos);
    for (db::TDataSet* d : conjuntos) d->DisableControls();
    // Undoes the disabled controls and empties the defaulters' set on every exit, including
    // cancelling and exceptions. The data set list is declared earlier, so it still exists when
    // this runs.
    struct THabilitar {
        TADataSets& c;
        std::set<std::string>& inadimplentes;
        ~THabilitar() {
            for (db::TDataSet* d : c) d->EnableControls();
            inadimplentes.clear();
        }
    } habilitar{conjuntos, FInadimplentes};
    std::unique_ptr<TFProgresso> progresso(new TFProgresso(nullptr, "Importando registros..."));
    progresso->Show();
    progresso->SetProgresso(0);

    const xml::TXlsxWorkbook livro(Arquivo);
    const xml::TXlsxSheet& pessoas = livro.Sheet("PESSOAS");
    // The columns read, checked before any row is taken.
    for (const char* c : {"CPF_CNPJ", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "RG_IE", "QD", "LT", "ENDERECO",
                          "BAIRRO", "CIDADE", "UF", "TELEFONE", "EMAIL"})
        if (!pessoas.HasColumn(c))
            throw xml::EXlsxError(rtl::Format("Coluna '%s' não encontrada na planilha 'PESSOAS'", {std::string(c)}));
    const xml::TXlsxSheet& inadimplentes = livro.Sheet(kInadimplentes);
    // Filled before the row loop, since each saved client is checked against it.
    FInadimplentes.clear();
    for (size_t i = 0; i < inadimplentes.RowCount(); ++i)
        FInadimplentes.insert(rtl::Trim(inadimplentes.Cell(i, "CPF_CNPJ")));
    progresso->SetMaxValue(static_cast<int>(pessoas.RowCount()));

    std::string regra = "1";
    // Cancelling ends the import before anything has been stored.
    if (!ui::InputQuery("Endereço", "Informe o tipo do endereço: 1-Lote/Quadra; 2-Sede", regra)) return 0;
    // Only the first character counts. An answer other than 1 or 2 still imports the people, but
    // writes no address fields.
    const char tipo = regra.empty() ? ' ' : regra[0];
    // The lot address uses one fixed city for all rows, so it is looked up once, outside the loop.
    int cidadeLote = 0;
    if (tipo == '1') cidadeLote = CodigoCidade("ARIQUEMES", "RO", FBancoDados);

    db::TDataSet& t = TabelaPrincipal;
    for (size_t linha = 0; linha < pessoas.RowCount(); ++linha) {
        auto celula = [&](const char* c) { return pessoas.Cell(linha, c); };
        const std::string bruto = celula("CPF_CNPJ");
        // Drops punctuation but keeps letters, so a document containing letters still reaches the
        // formatter. A cell with neither letters nor digits counts as no document.
        const std::string letrasDigitos = ManterCaracteres(
            bruto, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const std::string doc = letrasDigitos.empty() ? std::string() : FormatarCPFCNPJ(letrasDigitos);
        const std::string nome = celula("NOME_RAZAOSOCIAL");
        // The name is used for the search only when the row has no document; with one, two people
        // of the same name are told apart.
        const bool existe = doc.empty() ? Localizar("NOME_RAZAOSOCIAL", nome, 0, false)
                                        : Localizar("CPF_CNPJ", doc, 0, false);
        // Existing people are skipped, not updated. Rows saved earlier in this run count too, so a
        // repeated document in the workbook is imported once.
        if (existe) {
            ui::MessageDlg("Ignorando nome duplicado: " + nome + ", Cpf/Cnpj: " + bruto, ui::mtInformation, ui::mbOK);
            progresso->IncProgresso();
            continue;
        }
        Novo();
        t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        t.FieldByName("APELIDO_FANTASIA")->SetAsString(celula("APELIDO_FANTASIA"));
        // An invalid document only raises a warning; the row goes on and is stored with it. The
        // progress window is hidden while the message is up.
        if (!doc.empty() && !CPFCNPJValido(doc)) {
            progresso->Hide();
            ui::MessageDlg(rtl::Format("%s-%s: CPF/CNPJ inválido", {doc, nome}), ui::mtWarning, ui::mbOK);
            progresso->Show();
        }
        {
            // Both handlers are detached just for these two assignments, so that a document
            // already warned about is not refused by the field. They are back before the rest of
            // the row and the save.
            TSemValidacao semDoc(*t.FieldByName("CPF_CNPJ"));
            TSemValidacao semIE(*t.FieldByName("RG_IE"));
            t.FieldByName("CPF_CNPJ")->SetAsString(doc);
            t.FieldByName("RG_IE")->SetAsString(celula("RG_IE"));
        }
        db::TDataSet& e = dstPessoaEndereco;
        if (tipo == '1' || tipo == '2') {
            if (!editando(e)) {
                if (e.IsEmpty()) e.Append();
                else e.Edit();
            }
        }
        if (tipo == '1') {
            e.FieldByName("CEP")->SetAsString("76.874-501");
            // Cells that are not numbers count as 0, and two digits are forced: QD 5 and LT 12
            // give "QUADRA 05, LOTE 12".
            e.FieldByName("LOGRADOURO")->SetAsString(rtl::Format(
                "QUADRA %.2d, LOTE %.2d", {rtl::StrToIntDef(rtl::Trim(celula("QD")), 0),
                                            rtl::StrToIntDef(rtl::Trim(celula("LT")), 0)}));
            e.FieldByName("BAIRRO")->SetAsString("CONDOMÍNIO SÃO PAULO");
            e.FieldByName("CIDADE")->SetAsInteger(cidadeLote);
        } else if (tipo == '2') {
            std::string complemento, numero;
            e.FieldByName("LOGRADOURO")->SetAsString(LogradouroSede(celula("ENDERECO"), complemento, numero));
            e.FieldByName("COMPLEMENTO")->SetAsString(complemento);
            e.FieldByName("NUMERO")->SetAsString(numero);
            e.FieldByName("CEP")->SetAsString("00.000-000");
            e.FieldByName("BAIRRO")->SetAsString(celula("BAIRRO"));
            const std::string cidadeNome = rtl::Trim(celula("CIDADE")), uf = rtl::Trim(celula("UF"));
            // No IBGE code comes with the workbook, so name and state decide. A city created for
            // one row can be found by the next row that names it.
            int cidade = CodigoCidade(cidadeNome, uf, FBancoDados);
            if (cidade == 0) cidade = CriarCidade(FBancoDados, cidadeNome, uf, "", "");
            e.FieldByName("CIDADE")->SetAsInteger(cidade);
        }
        const std::vector<std::string> fones = SepararTelefones(celula("TELEFONE"));
        const char* const campos[] = {"TELEFONE", "FAX", "CELULAR", "CELULAR_CONTATO"};
        // Positions match the list from SepararTelefones; fields beyond the numbers found are not
        // assigned.
        for (size_t i = 0; i < fones.size() && i < 4; ++i) t.FieldByName(campos[i])->SetAsString(fones[i]);
        t.FieldByName("EMAIL")->SetAsString(celula("EMAIL"));
        // The class is written only when client data is open and being edited: 2 for a document on
        // the defaulters' sheet, 1 for others.
        if (dstClientes.Active() && editando(dstClientes))
            dstClientes.FieldByName("CLASSE")->SetAsInteger(ConstaInadimplentes(bruto) ? 2 : 1);
        if (!Gravar()) {
            // The save told the user why; the rows saved before stay saved.
            Desistir();
            // Raised after the failed row has been abandoned, so the table is not left in edit.
            // EAbort is the silent exception, which suits an error the user has already been
            // shown.
            throw rtl::EAbort("Importação interrompida");
        }
        progresso->IncProgresso();
    }
    return 0;
}

// ---- Company data from the public look-up ---------------------------------------------

net::TConsultaCNPJ& TDMContatos::InfoCNPJ() {
    if (!FInfoCNPJ) FInfoCNPJ = std::make_unique<net::TConsultaCNPJ>();
    return *FInfoCNPJ;
}

// Fills the record being edited and does not save it; the user's own save or cancel decides.
// Outside an edit, or when the look-up gives no data, nothing changes.
void TDMContatos::ConsultarCNPJ(const std::string& CNPJ) {
    if (!editando(TabelaPrincipal)) return;
    TParametros p(FBancoDados);
    net::TConsultaCNPJ& info = InfoCNPJ();
    // Addresses are read from the parameters at every call, so a changed setting applies to the
    // next look-up even though the object is kept.
    info.SetUrlBase(net::cwsCNPJWS, p.GetURLConsultaCNPJWS());
    info.SetUrlBase(net::cwsReceitaWS, p.GetURLConsultaReceitaWS());
    net::TDadosCNPJ dados;
    if (!ConsultarDadosCNPJ(info, rtl::OnlyDigits(CNPJ), dados)) return;

    db::TDataSet& t = TabelaPrincipal;
    // Compares digits only, so a number that differs just in punctuation is not assigned again.
    if (rtl::OnlyDigits(t.FieldByName("CPF_CNPJ")->AsString()) != rtl::OnlyDigits(dados.CNPJ))
        t.FieldByName("CPF_CNPJ")->SetAsString(FormatarCPFCNPJ(dados.CNPJ));
    // What the answer left out keeps what the register holds.
    AtribuirSeInformado(*t.FieldByName("NOME_RAZAOSOCIAL"), dados.RazaoSocial);
    // A zero date means that no opening date was given, and the stored one stays.
    if (dados.Abertura != 0) t.FieldByName("DATA_NASCIMENTO")->SetAsDateTime(dados.Abertura);
    AtribuirSeInformado(*t.FieldByName("APELIDO_FANTASIA"), dados.Fantasia);

    db::TDataSet& e = dstPessoaEndereco;
    if (!editando(e)) {
        if (e.IsEmpty()) e.Append();
        else e.Edit();
    }
    AtribuirSeInformado(*e.FieldByName("LOGRADOURO"), dados.Logradouro);
    AtribuirSeInformado(*e.FieldByName("NUMERO"), dados.Numero);
    AtribuirSeInformado(*e.FieldByName("COMPLEMENTO"), dados.Complemento);
    AtribuirSeInformado(*e.FieldByName("BAIRRO"), dados.Bairro);
    if (!rtl::OnlyDigits(dados.CEP).empty()) e.FieldByName("CEP")->SetAsString(FormatarCEP(dados.CEP));

    std::string fone = ManterCaracteres(dados.Telefone,
                                        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (!fone.empty()) {
        // Twenty characters are taken as two numbers of ten run together: "69353511116935352222"
        // gives telephone 6935351111 and fax 6935352222. This applies only when the splitting
        // option is on.
        if (FSepararTelefoneFax && fone.size() == 20) {
            t.FieldByName("FAX")->SetAsString(fone.substr(10));
            fone = fone.substr(0, 10);
        } else {
            // Any other non-empty telephone clears the fax, while an answer without a telephone
            // leaves both fields as they were.
            t.FieldByName("FAX")->SetAsString("");
        }
        AtribuirTelefoneConsulta(*t.FieldByName("TELEFONE"), fone);
    }

    const std::string email = rtl::Trim(dados.Email);
    const std::string emails = t.FieldByName("EMAIL")->AsString();
    // The address is added to those already registered, separated by a semicolon, and not repeated
    // when the text already contains it in upper or lower case.
    if (!email.empty() && !rtl::ContainsText(emails, email))
        t.FieldByName("EMAIL")->SetAsString(Concatenar({emails, email}, ";"));

    if (!rtl::Trim(dados.Cidade).empty()) {
        // Unlike the imports above, an unknown city is not created here: the look-up stops with an
        // error naming it, and the fields already filled stay in the open edit.
        const int cidade = CodigoCidade(dados.Cidade, dados.UF, FBancoDados);
        if (cidade == 0)
            throw rtl::Exception(
                rtl::Format("%s '%s' não cadastrado", {std::string("Cidade"), dados.Cidade + "-" + dados.UF}));
        e.FieldByName("CIDADE")->SetAsInteger(cidade);
    }
    if (!rtl::Trim(dados.InscricaoEstadual).empty())
        t.FieldByName("RG_IE")->SetAsString(rtl::Trim(dados.InscricaoEstadual));
}

}  // namespace quarv
