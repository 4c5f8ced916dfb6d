// The field rules of the manifest register: how CPF, CNPJ and postal codes
// are typed and checked, the coded texts and how they show, the cities of
// loading, unloading and of each document, and the key of a carried
// document against the issuer type.
#include "common/Funcoes.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/ManifestoDados.h"
#include "business/transport/VeiculosTransportador.h"
#include "common/Parametro.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "registers/TransportadoresDados.h"
#include "registers/BancosDados.h"
#include "registers/CidadesDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/purchases/DadosCompras.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "business/products/ProdutosDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

// Achou tells a code that has no row from a city whose texts happen to be blank.
struct TCidadeLida {
    bool Achou = false;
    std::string Nome, UF;
};

// Reads one city by its code. When no row comes back, Achou stays false and both texts stay empty,
// and each caller raises its own error for that. UF is trimmed here because cidadeValidate
// compares it with the manifest's UF.
TCidadeLida lerCidade(db::TIBDatabase* bd, int codigo) {
    TCidadeLida c;
    ConsultarLinhas(
        "select CIDADE, UF from CIDADES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
        [&](db::TIBSQL& q) {
            c.Achou = true;
            c.Nome = q.Fields(0)->AsString();
            c.UF = rtl::Trim(q.Fields(1)->AsString());
        },
        bd);
    return c;
}

// Empty text becomes null instead of being handed to the field as a value. Only a wholly empty
// text counts: blanks go on to SetAsString.
void semTexto(TField& f) {
    f.OnSetText = [](TField& c, const std::string& t) {
        if (t.empty()) c.Clear();
        else c.SetAsString(t);
    };
}

// True while the current row is being edited or inserted. The search methods ask this of the main
// table before they open a register, so a choice is not made that could not be written.
bool linhaEmEdicaoManifesto(const TDataSet& d) {
    return d.Active() && (d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert);
}

// A name of a code/name pair that differs from the pair's last valid name
// goes back to it (its rules not run again).
void voltarAoNome(TField& Campo, const std::string& Nome) {
    // The comparison ignores case, so a name typed in another case than the remembered one is left
    // as it was typed.
    if (rtl::AnsiUpperCase(Campo.AsString()) == rtl::AnsiUpperCase(Nome)) return;
    // This runs from the field's own OnChange, and the write below would fire the same rules
    // again, opening another search for a name already known. Both handlers are therefore held in
    // locals during the write and put back after it.
    db::TFieldNotifyEvent v = std::move(Campo.OnValidate), m = std::move(Campo.OnChange);
    Campo.OnValidate = nullptr;
    Campo.OnChange = nullptr;
    Campo.SetAsString(Nome);
    Campo.OnValidate = std::move(v);
    Campo.OnChange = std::move(m);
}

// Names the field in error messages: its display label, or the field name when it has no label.
std::string rotulo(const TField& f) { return f.DisplayLabel().empty() ? f.FieldName() : f.DisplayLabel(); }


// Makes an auxiliary register on first use and keeps it in the caller's pointer, which is why
// Modulo is a reference to a pointer. Later calls get the same instance. It fits registers whose
// constructor takes the owner, the database and one flag.
template <class T>
T& registroAuxiliar(T*& Modulo, TDMManifesto& Dono, db::TIBDatabase* bd) {
    if (!Modulo) {
        Modulo = ui::New<T>(&Dono, bd, true);
    }
    return *Modulo;
}

// After a search, the chosen record is the current row of the register's main table. Active is
// tested first, so IsEmpty is not asked of a closed table.
bool escolhido(TDMCadastro& m) { return m.TabelaPrincipal.Active() && !m.TabelaPrincipal.IsEmpty(); }

}  // namespace

TDMCidades& TDMManifesto::RegistroCidades() { return registroAuxiliar(FCidades, *this, FBancoDados); }

// A null or blank CPF passes, so this rule does not make the field mandatory. The length is tested
// besides the check digits: a valid 14-character CNPJ must not pass as a driver's CPF.
void TDMManifesto::CPFValidate(TField& Campo) {
    if (Campo.IsNull() || rtl::Trim(Campo.AsString()).empty()) return;
    const std::string d = rtl::CaracteresCPFCNPJ(Campo.AsString());
    if (d.size() != 11 || !CPFCNPJValido(d)) throw rtl::Exception("CPF inválido");
}

// Blank text is stored as null, which CNPJValidate accepts as not filled in.
void TDMManifesto::CNPJSetText(TField& Campo, const std::string& Texto) {
    if (rtl::Trim(Texto).empty()) Campo.Clear();
    else Campo.SetAsString(rtl::CaracteresCPFCNPJ(Texto));   // an alphanumeric CNPJ's letters kept
}

// Counterpart of CPFValidate for 14 characters. It reduces the value with CaracteresCPFCNPJ before
// counting, so the separators of a formatted CNPJ do not make it too long.
void TDMManifesto::CNPJValidate(TField& Campo) {
    if (Campo.IsNull() || rtl::Trim(Campo.AsString()).empty()) return;
    const std::string d = rtl::CaracteresCPFCNPJ(Campo.AsString());
    if (d.size() != 14 || !CPFCNPJValido(d)) throw rtl::Exception("CNPJ inválido");
}

// Any type other than 2 and 3 is described as type 1, the same fallback that DFeChaveValidate
// applies before it builds its message.
std::string TDMManifesto::DescricaoTipoEmitente(int Tipo) {
    if (Tipo == 2) return "Transportador de carga própria";
    if (Tipo == 3) return "Transportador que emitirá CTe globalizado";
    return "Prestador de serviços de transporte";
}

std::unique_ptr<rtl::TStringList> TDMManifesto::TiposEmitente() {
    auto l = std::make_unique<rtl::TStringList>();
    l->Add("1 - Prestador de serviço de transporte");
    // The list depends on the emission date of the current manifest: from 1 June 2017 on there are
    // three types, before it two. A manifest of 31 May 2017 gets the shorter list, and so does a
    // closed or empty register, which has no date to read.
    const bool depois = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
                        TabelaPrincipal.FieldByName("DATAHORA_EMISSAO")->AsDateTime() >= rtl::EncodeDate(2017, 6, 1);
    if (depois) {
        l->Add("2 - Transportador de carga própria");
        l->Add("3 - Transportador que emitirá CT-e globalizado");
    } else {
        l->Add("2 - Não prestador de serviço de transporte");
    }
    return l;
}

std::unique_ptr<rtl::TStringList> TDMManifesto::TiposComponentePagamento() {
    auto l = std::make_unique<rtl::TStringList>();
    // Each text must start with its two-digit code, since the rule on the component's TIPO keeps
    // just the first two characters of what is chosen: "02 - Impostos, taxas e contribuições" is
    // stored as "02".
    for (const char* t : {"01 - Vale pedágio", "02 - Impostos, taxas e contribuições",
                          "03 - Despesas (bancárias, meios de pagamento, outras)", "99 - Outros"})
        l->Add(t);
    return l;
}


// The code decides the name in the bank pair. A blank code empties the name, a known one brings it
// from BANCOS, and FNomeBanco remembers the result as the last valid name for nomeBancoValidate
// and voltarAoNome.
void TDMManifesto::numBancoValidate(TField& Campo) {
    if (Campo.IsNull() || rtl::Trim(Campo.AsString()).empty()) {
        FNomeBanco.clear();
    } else {
        bool achou = false;
        std::string nome;
        ConsultarLinhas(
            "select NOME from BANCOS where NUMBANCO = :NUMBANCO",
            [&](db::TIBSQL& q) { q.ParamByName("NUMBANCO")->SetAsString(Campo.AsString()); },
            [&](db::TIBSQL& q) {
                achou = true;
                nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        // Thrown before FNomeBanco is touched, so after an unknown code the remembered name is
        // still the last valid one.
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {rotulo(Campo), Campo.AsString()}));
        FNomeBanco = nome;
    }
    TField& n = *Campo.DataSet().FieldByName("NOME_BANCO");
    // The name's validation is taken off during the write, because the name comes from the code
    // and needs no search. OnChange stays on, but FNomeBanco already holds this name, so
    // voltarAoNome finds nothing to restore.
    db::TFieldNotifyEvent v = std::move(n.OnValidate);
    n.OnValidate = nullptr;
    n.SetAsString(FNomeBanco);
    n.OnValidate = std::move(v);
}

// A name equal to the remembered one, case aside, needs no search. Otherwise the picked bank's
// code is written, and numBancoValidate then sets the name and FNomeBanco. When nothing is picked
// no error is raised: the field's OnChange puts the old name back.
void TDMManifesto::nomeBancoValidate(TField& Campo) {
    const std::string nome = Campo.AsString();
    if (rtl::AnsiUpperCase(nome) == rtl::AnsiUpperCase(FNomeBanco)) return;
    TDMBancos& b = registroAuxiliar(FBancos, *this, FBancoDados);
    if (b.Localizar("NOME", nome, 2, true) && escolhido(b))
        Campo.DataSet().FieldByName("NUMBANCO")->SetAsString(b.TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
}

// SoEditando looks at the state of the manifest itself, not at that of the data set behind Fonte,
// which may still be browsing and is put into edit below.
void TDMManifesto::PesquisarBanco(db::TDataSource& Fonte, bool SoEditando) {
    if (SoEditando && !linhaEmEdicaoManifesto(TabelaPrincipal)) return;
    TDMBancos& b = registroAuxiliar(FBancos, *this, FBancoDados);
    b.Pesquisar();
    db::TDataSet* d = Fonte.DataSet();
    if (!escolhido(b) || !d) return;
    // A browsing data set must be opened for writing first: a new row when it has none, otherwise
    // the current one. A row already in edit or insert is used as it is.
    if (d->State() == db::TDataSetState::dsBrowse) {
        if (d->IsEmpty()) d->Append();
        else d->Edit();
    }
    // Only the code is written. On the two bank tables wired in ligarRegras, numBancoValidate
    // fills in the name.
    d->FieldByName("NUMBANCO")->SetAsString(b.TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
}

void TDMManifesto::PesquisarNCM() {
    if (!linhaEmEdicaoManifesto(TabelaPrincipal)) return;
    TDMNCM& n = registroAuxiliar(FNCM, *this, FBancoDados);
    n.Pesquisar();
    if (escolhido(n)) TabelaPrincipal.FieldByName("NCM")->SetAsString(n.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMManifesto::PesquisarProdutoPredominante() {
    if (!linhaEmEdicaoManifesto(TabelaPrincipal)) return;
    // Created here and not through registroAuxiliar, because this register takes two flags where
    // that helper passes one.
    if (!FProdutos) {
        FProdutos = ui::New<TDMProdutos>(this, FBancoDados, false, true);
    }
    TDMProdutos& p = *FProdutos;
    p.Pesquisar();
    if (!escolhido(p)) return;
    TDataSet& r = p.TabelaPrincipal;
    // Description, GTIN and NCM are taken from the same product row, so the three replace together
    // whatever an earlier product left.
    TabelaPrincipal.FieldByName("PRODUTO_PREDOMINANTE")->SetAsString(r.FieldByName("DESCRICAO")->AsString());
    TabelaPrincipal.FieldByName("GTIN")->SetAsString(r.FieldByName("CODIGO_BARRAS")->AsString());
    TabelaPrincipal.FieldByName("NCM")->SetAsString(r.FieldByName("NCM")->AsString());
}

void TDMManifesto::ImportarTransportador() {
    if (!linhaEmEdicaoManifesto(TabelaPrincipal)) return;
    if (!FTransportadores) {
        FTransportadores = ui::New<TDMTransportadores>(this, FBancoDados, true);
    }
    TDMTransportadores& t = *FTransportadores;
    t.Pesquisar();
    if (!t.TabelaPrincipal.Active() || t.TabelaPrincipal.IsEmpty()) return;
    // The search picks the carrier, and this second step picks its vehicle and driver. If it
    // returns false, nothing is copied and the manifest's vehicles and drivers stay as they were.
    if (!t.SelecionarVeiculoMotorista(0, 0, 0, 0, true)) return;
    CopiarVeiculosMotoristas(t, dstVeiculos, dstMotoristas, TParametros(FBancoDados).GetCNPJCPF());
}

// Checks the key of a carried document and derives MODELO from it. An error leaves MODELO empty,
// because it is cleared before the checks and written again only after the last one.
void TDMManifesto::DFeChaveValidate(TField& Campo) {
    TDataSet& d = TabelaDetalhe;
    TField& modelo = *d.FieldByName("MODELO");
    // The field's ReadOnly state is remembered and lifted just around each write, so MODELO can be
    // set from the key and still keep its setting for the user.
    const bool leitura = modelo.ReadOnly;
    modelo.ReadOnly = false;
    modelo.Clear();
    modelo.ReadOnly = leitura;
    const std::string chave = CaracteresChave(Campo.AsString());
    // A blank key is allowed and ends here, with MODELO already cleared, so no model of a former
    // key remains.
    if (rtl::Trim(Campo.AsString()).empty()) return;
    if (chave.size() != 44 || !ValidarChaveAcesso(chave))
        throw rtl::Exception(rtl::Format("Chave '%s' inválida!", {rtl::Trim(Campo.AsString())}));
    // In the 44-character access key the model follows the state (2), year and month (4) and the
    // issuer's CNPJ (14), so it sits at offset 20. "55" there is an NF-e, "57" a CT-e.
    const int m = rtl::StrToIntDef(chave.substr(20, 2), 0);
    int tipo = TabelaPrincipal.FieldByName("TIPO_EMITENTE")->AsInteger();
    if (tipo != 2 && tipo != 3) tipo = 1;
    // A type 1 issuer may not carry an NF-e, and types 2 and 3 may not carry a CT-e. With
    // TIPO_EMITENTE 0, tipo becomes 1, so a key of model 55 is refused. Other models, such as 58,
    // pass with any type.
    if ((m == 55 && tipo == 1) || (m == 57 && (tipo == 2 || tipo == 3)))
        throw rtl::Exception(rtl::Format("Modelo do documento (%d) é incompatível com o tipo do emitente (%s)",
                                         {m, DescricaoTipoEmitente(tipo)}));
    modelo.ReadOnly = false;
    modelo.SetAsString(std::to_string(m));
    modelo.ReadOnly = leitura;
}

// Rule for a city code in the loading list (Tipo 0) or the unloading list (any other value). It
// keeps each side within one UF, then fills the row's name and UF from the register.
void TDMManifesto::cidadeValidate(TField& Campo, int Tipo) {
    if (Campo.IsNull()) return;
    const TCidadeLida c = lerCidade(FBancoDados, Campo.AsInteger());
    if (!c.Achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {rotulo(Campo), Campo.AsString()}));
    TField& uf = *TabelaPrincipal.FieldByName(Tipo == 0 ? "UF_CARREGAMENTO" : "UF_DESCARREGAMENTO");
    // The first city of a side sets the manifest's UF, and later ones must match it. With
    // UF_CARREGAMENTO empty, a city in SP writes SP there; a city in PR after that is refused.
    const std::string lado = rtl::Trim(uf.AsString());
    if (!lado.empty() && rtl::UpperCase(lado) != rtl::UpperCase(c.UF))
        throw rtl::Exception(Tipo == 0 ? "Todas as cidades de carregamento devem pertencer à mesma UF"
                                       : "Todas as cidades de descarregamento devem pertencer à mesma UF");
    if (lado.empty()) {
        // The city row can be in edit while the manifest is only being browsed, and the UF belongs
        // to the manifest, so that row must enter edit before the write.
        if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
        uf.SetAsString(c.UF);
    }
    TDataSet& d = Campo.DataSet();
    // Must come before the name is written: NOME_CIDADE has its own validation, which would open a
    // search if the name differed from the remembered one.
    nomeLembrado(d) = c.Nome;
    d.FieldByName("NOME_CIDADE")->SetAsString(c.Nome);
    d.FieldByName("UF")->SetAsString(c.UF);
}

void TDMManifesto::cidadeDocumentoValidate(TField& Campo) {
    if (Campo.IsNull()) return;
    const TCidadeLida c = lerCidade(FBancoDados, Campo.AsInteger());
    if (!c.Achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {rotulo(Campo), Campo.AsString()}));
    // The unloading list is consulted only when SITUACAO is 4 and its table is open. Otherwise a
    // city outside the list is accepted without a question.
    if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == 4 && dstDescarregamento.Active() &&
        !dstDescarregamento.Locate("CIDADE", rtl::Variant(Campo.AsInteger()))) {
        if (!Confirmar(rtl::Format("Cidade %s - %s não está na lista de cidades do descarregamento. Deseja incluí-la?",
                                   {c.Nome, c.UF})))
            throw rtl::Exception("Cidade do documento deve estar na lista de descarregamento");
        // Writing CIDADE in the new row runs cidadeValidate for the unloading side, so a city of
        // another UF is refused there, and the name and UF are filled before Post.
        dstDescarregamento.Append();
        dstDescarregamento.FieldByName("CIDADE")->SetAsInteger(Campo.AsInteger());
        dstDescarregamento.Post();
    }
    TDataSet& d = Campo.DataSet();
    nomeLembrado(d) = c.Nome;
    d.FieldByName("NOME_CIDADE")->SetAsString(c.Nome);
    d.FieldByName("UF")->SetAsString(c.UF);
}

// Each grid with a city name has its own last valid name, so a name accepted in one is not taken
// as known in another. The data set is recognised by its address, and any not listed shares the
// documents' name. The result is a reference because callers also assign through it.
std::string& TDMManifesto::nomeLembrado(const TDataSet& DataSet) {
    if (&DataSet == &dstCarregamento) return FNomeCarregamento;
    if (&DataSet == &dstDescarregamento) return FNomeDescarregamento;
    if (&DataSet == &cdsInclusaoDFe) return FNomeInclusao;
    return FNomeCidadeDocumento;
}

// A typed name other than the city's opens the cities' search on names that
// begin with it; a city picked sets the code (and its rules).
void TDMManifesto::nomeCidadeValidate(TField& Campo) {
    TDataSet& d = Campo.DataSet();
    if (rtl::AnsiUpperCase(Campo.AsString()) == rtl::AnsiUpperCase(nomeLembrado(d))) return;
    TDMCidades& c = registroAuxiliar(FCidades, *this, FBancoDados);
    // No city picked is not an error here: nomeCidadeChange then restores the remembered name.
    if (!c.Localizar("CIDADE", Campo.AsString(), 2, true) || !escolhido(c)) return;
    // For a document the picked city must lie in the manifest's unloading UF, if one is set. This
    // is tested before the code is written, so a refused pick leaves the row's code alone. The
    // loading and unloading lists get their UF check in cidadeValidate.
    if (&d == &TabelaDetalhe) {
        const std::string uf = rtl::Trim(TabelaPrincipal.FieldByName("UF_DESCARREGAMENTO")->AsString());
        if (!uf.empty() && rtl::UpperCase(uf) != rtl::UpperCase(rtl::Trim(c.TabelaPrincipal.FieldByName("UF")->AsString())))
            throw rtl::Exception(rtl::Format("Cidade do documento deve pertencer a UF de descarregamento (%s)", {uf}));
    }
    d.FieldByName("CIDADE")->SetAsInteger(c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// A name that led to no city goes back to the city's.
void TDMManifesto::nomeCidadeChange(TField& Campo) { voltarAoNome(Campo, nomeLembrado(Campo.DataSet())); }

// Picks a carried document from the register of its kind (0 to 3) and brings its key into the
// detail row, with the recipient's city where that kind gives one.
void TDMManifesto::PesquisarDocumento(int Tipo) {
    if (!linhaEmEdicaoManifesto(TabelaPrincipal)) return;
    if (Tipo < 0 || Tipo > 3) throw rtl::Exception("TipoDocumento inválido");
    // The register of the kind, made for the search and freed after it.
    TDMCadastro* r = nullptr;
    const char* coluna = "";
    // These stay null for kinds 0 and 3, and then the city of the detail row is not touched.
    const char* cidade = nullptr;
    const char* uf = nullptr;
    switch (Tipo) {
        case 0: r = ui::New<TDMCompras>(nullptr, FBancoDados); coluna = "CHAVE_DFE"; break;
        case 1:
            r = ui::New<TDMNotasFiscais>(nullptr, FBancoDados);
            coluna = "NFE_CHAVE";
            cidade = "MUNICIPIO_DESTINATARIO";
            uf = "UF_DESTINATARIO";
            break;
        case 2:
            // The end of the service stands for the recipient's city (the
            // CT-e register keeps no city column of the recipient's).
            r = ui::New<TDMConhecimento>(nullptr, FBancoDados, true);
            coluna = "CTE_CHAVE";
            cidade = "CIDADE_TERMINO";
            uf = "UF_TERMINO";
            break;
        default: r = ui::New<TDMManifesto>(nullptr, FBancoDados, true); coluna = "MDFE_CHAVE"; break;
    }
    // Frees the register on each way out, the early return and the exceptions included. The row
    // read through e belongs to it, so it must live until the last field is copied.
    std::unique_ptr<TDMCadastro, void (*)(TDMCadastro*)> liberar(r, [](TDMCadastro* m) { ui::Free(m); });
    r->Pesquisar();
    if (!escolhido(*r)) return;
    TDataSet& e = r->TabelaPrincipal;
    const std::string chave = CaracteresChave(e.FieldByName(coluna)->AsString());
    // Raised before the detail table is put into edit, so a document without a key does not leave
    // an empty row open.
    if (chave.empty()) throw rtl::Exception("Não há chave associada ao documento selecionado");
    if (TabelaDetalhe.State() == db::TDataSetState::dsBrowse) {
        if (TabelaDetalhe.IsEmpty()) TabelaDetalhe.Append();
        else TabelaDetalhe.Edit();
    }
    // This write runs DFeChaveValidate, which fills MODELO or refuses a document that does not
    // suit the issuer type. In that case the city below is not reached.
    TabelaDetalhe.FieldByName("DFE_CHAVE")->SetAsString(chave);
    if (cidade)
        TabelaDetalhe.FieldByName("CIDADE")->SetAsInteger(
            CodigoCidade(e.FieldByName(cidade)->AsString(), rtl::Trim(e.FieldByName(uf)->AsString()), FBancoDados));
}

void TDMManifesto::PesquisarMunicipioInclusao() {
    TDMCidades& c = registroAuxiliar(FCidades, *this, FBancoDados);
    c.Pesquisar();
    if (!escolhido(c)) return;
    if (cdsInclusaoDFe.State() == db::TDataSetState::dsBrowse) {
        if (cdsInclusaoDFe.IsEmpty()) cdsInclusaoDFe.Append();
        else cdsInclusaoDFe.Edit();
    }
    // The city just picked is the valid name: no second search for it.
    FNomeInclusao = c.TabelaPrincipal.FieldByName("CIDADE")->AsString();
    cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO")->SetAsString(FNomeInclusao);
    // Written here because the name's validation, finding the name already remembered, returns
    // before it would set the UF.
    cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->SetAsString(rtl::Trim(c.TabelaPrincipal.FieldByName("UF")->AsString()));
}

// Attaches the rules of this unit to the fields. The fields are looked up by name and used at
// once, so the tables must already have them when this runs.
void TDMManifesto::ligarRegras() {
    for (TField* f : {dstMotoristas.FieldByName("CPF"), dstVeiculos.FieldByName("PROP_CPFCNPJ"),
                      dstValePedagio.FieldByName("CPFCNPJ_PAGADOR"), dstSeguro.FieldByName("CPFCNPJ_RESPONSAVEL"),
                      dstCIOT.FieldByName("CPFCNPJ_RESPONSAVEL"), dstContratantes.FieldByName("CPF_CNPJ"),
                      dstPagamento.FieldByName("CPF_CNPJ"), cdsPagamento.FieldByName("CPF_CNPJ")}) {
        f->OnSetText = [](TField& c, const std::string& t) { TDMConhecimento::CPFCNPJSetText(c, t); };
        // The driver's CPF shares the typing rule but not this check, which takes a CPF or a CNPJ.
        // It gets CPFValidate below, as a driver is always a person.
        if (f != dstMotoristas.FieldByName("CPF"))
            f->OnValidate = [](TField& c) { TDMConhecimento::CPFCNPJValidate(c); };
    }
    dstMotoristas.FieldByName("CPF")->OnValidate = [](TField& c) { CPFValidate(c); };
    for (TField* f : {dstValePedagio.FieldByName("CNPJ_FORNECEDORA"), dstSeguro.FieldByName("CNPJ_SEGURADORA")})
        f->OnSetText = [](TField& c, const std::string& t) { CNPJSetText(c, t); };
    for (TField* f : {dstValePedagio.FieldByName("CNPJ_FORNECEDORA"), dstSeguro.FieldByName("CNPJ_SEGURADORA"),
                      dstBancoPagamento.FieldByName("CNPJ_IPEF"), cdsBancoPagamento.FieldByName("CNPJ_IPEF")})
        f->OnValidate = [](TField& c) { CNPJValidate(c); };
    // A place carries a postal code or coordinates.
    for (const auto& [cep, lat, lon] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"CEP_CARREGAMENTO", "LATITUDE_CARREGAMENTO", "LONGITUDE_CARREGAMENTO"},
             {"CEP_DESCARREGAMENTO", "LATITUDE_DESCARREGAMENTO", "LONGITUDE_DESCARREGAMENTO"}}) {
        TField& f = *TabelaPrincipal.FieldByName(cep);
        // Text without a digit counts as empty: what an unfilled mask leaves, such as "-", becomes
        // null. Text with digits is stored as typed.
        f.OnSetText = [](TField& c, const std::string& t) {
            if (rtl::SomenteNumeros(t).empty()) c.Clear();
            else c.SetAsString(t);
        };
        // The handler outlives this loop, so it captures its own copies of the two field names.
        const std::string la = lat, lo = lon;
        f.OnChange = [this, la, lo](TField& c) {
            // Only a filled postal code clears the coordinates. Emptying it must not, or a place
            // given by coordinates would lose them.
            if (c.IsNull()) return;
            TabelaPrincipal.FieldByName(la)->Clear();
            TabelaPrincipal.FieldByName(lo)->Clear();
        };
    }
    for (TField* f : {TabelaPrincipal.FieldByName("TIPO_TRANSPORTADOR"), TabelaPrincipal.FieldByName("CATEGORIA_VEICULAR"),
                      dstValePedagio.FieldByName("TIPO")})
        semTexto(*f);
    for (TField* f : {dstComponentePagamento.FieldByName("TIPO"), cdsComponentePagamento.FieldByName("TIPO")})
        f->OnSetText = [](TField& c, const std::string& t) {
            if (rtl::Trim(t).empty()) c.Clear();
            else c.SetAsString(rtl::Copy(t, 1, 2));
        };
    TabelaPrincipal.FieldByName("TIPO_TRANSPORTADOR")->OnGetText = [](TField& c, std::string& t, bool) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        const int v = c.AsInteger();
        // A code outside 1 to 3 shows its number with nothing after the dash: 2 gives "2-TAC", 0
        // gives "0-".
        t = std::to_string(v) + "-" + (v == 1 ? "ETC" : v == 2 ? "TAC" : v == 3 ? "CTC" : "");
    };
    TabelaPrincipal.FieldByName("MDFE_TIPO_ENVIO_PAGAMENTO")->OnGetText = [](TField& c, std::string& t, bool) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        const int v = c.AsInteger();
        t = v == 0   ? "0-Sem pagamento"
            : v == 1 ? "1-MDFe"
            : v == 2 ? "2-Evento MDFe"
                     : std::to_string(v) + "-(Outros)";
    };
    dstSeguro.FieldByName("RESPONSAVEL")->OnGetText = [](TField& c, std::string& t, bool) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        const int v = c.AsInteger();
        // Any code but 2 reads as the issuer: 1 shows "1-Emitente", 2 shows "2-Contratante".
        t = std::to_string(v) + "-" + (v == 2 ? "Contratante" : "Emitente");
    };
    // The bank pair: the code gives the name; a typed name searches the
    // banks, and a name that led to none goes back.
    for (db::TDataSet* d : std::initializer_list<db::TDataSet*>{&dstBancoPagamento, &cdsBancoPagamento}) {
        d->FieldByName("NUMBANCO")->OnValidate = [this](TField& c) { numBancoValidate(c); };
        d->FieldByName("NOME_BANCO")->OnValidate = [this](TField& c) { nomeBancoValidate(c); };
        d->FieldByName("NOME_BANCO")->OnChange = [this](TField& c) { voltarAoNome(c, FNomeBanco); };
        // FNomeBanco serves both bank tables, so it is reloaded from the row just reached.
        // Otherwise the previous row's name would pass as valid here, or be put back into this
        // row.
        d->AfterScroll = [this](TDataSet& ds) { FNomeBanco = ds.FieldByName("NOME_BANCO")->AsString(); };
    }
    // Paid in full: no advance.
    for (TField* f : {dstPagamento.FieldByName("TIPO_PAGAMENTO"), cdsPagamento.FieldByName("TIPO_PAGAMENTO")})
        f->OnChange = [](TField& c) {
            const int v = c.IsNull() ? -1 : c.AsInteger();
            // Types 1 and 2 keep the advance, and any other filled type sets it to zero. A null
            // type leaves the amount as it is.
            if (!c.IsNull() && v != 1 && v != 2) c.DataSet().FieldByName("VALOR_ADIANTAMENTO")->SetAsCurrency(0);
        };
    for (db::TDataSet* d : std::initializer_list<db::TDataSet*>{&dstCarregamento, &dstDescarregamento, &TabelaDetalhe}) {
        d->FieldByName("NOME_CIDADE")->OnValidate = [this](TField& c) { nomeCidadeValidate(c); };
        d->FieldByName("NOME_CIDADE")->OnChange = [this](TField& c) { nomeCidadeChange(c); };
    }
    // The inclusion city: the exact name sought, nothing chosen is an error.
    TField& inclusao = *cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO");
    inclusao.OnValidate = [this](TField& c) {
        if (rtl::AnsiUpperCase(c.AsString()) == rtl::AnsiUpperCase(FNomeInclusao)) return;
        TDMCidades& m = registroAuxiliar(FCidades, *this, FBancoDados);
        if (!m.Localizar("CIDADE", c.AsString(), 0, true) || !escolhido(m))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Município de descarregamento", c.AsString()}));
        // Remembered before the change handler runs, so nomeCidadeChange compares with the city
        // just found and not with the former one.
        FNomeInclusao = m.TabelaPrincipal.FieldByName("CIDADE")->AsString();
        cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->SetAsString(rtl::Trim(m.TabelaPrincipal.FieldByName("UF")->AsString()));
    };
    inclusao.OnChange = [this](TField& c) { nomeCidadeChange(c); };
    dstCarregamento.FieldByName("CIDADE")->OnValidate = [this](TField& c) { cidadeValidate(c, 0); };
    dstDescarregamento.FieldByName("CIDADE")->OnValidate = [this](TField& c) { cidadeValidate(c, 1); };
    TabelaDetalhe.FieldByName("CIDADE")->OnValidate = [this](TField& c) { cidadeDocumentoValidate(c); };
    // The key's characters are stored, without the separators people type.
    TabelaDetalhe.FieldByName("DFE_CHAVE")->OnSetText = [](TField& c, const std::string& t) {
        // Storing the bare characters lets DFeChaveValidate count 44 and find the model at its
        // fixed place.
        if (rtl::Trim(t).empty()) c.Clear();
        else c.SetAsString(CaracteresChave(t));
    };
    TabelaDetalhe.FieldByName("DFE_CHAVE")->OnValidate = [this](TField& c) { DFeChaveValidate(c); };
}

}  // namespace quarv
