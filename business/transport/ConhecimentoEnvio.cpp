// Building the CT-e of the current row into the component, sending it and
// recording the authority's answer on the row.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/transport/ConhecimentoDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversao.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"
#include "schema/Esquema.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

std::string texto(TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }
// Codes read here are later compared as exact text, so padding matters: "57 " would not equal "57"
// in the branches of gerarCTeNormal, nor " 00" equal "00" in gerarCTeImpostos.
std::string aparado(TDataSet& d, const char* c) { return rtl::Trim(d.FieldByName(c)->AsString()); }
int inteiro(TDataSet& d, const char* c) { return d.FieldByName(c)->AsInteger(); }
Currency moeda(TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }
rtl::TDateTime data(TDataSet& d, const char* c) { return d.FieldByName(c)->AsDateTime(); }
std::string digitos(std::string_view s) { return rtl::SomenteNumeros(s); }
// A CPF, CNPJ or key without its mask: an alphanumeric CNPJ keeps its letters.
std::string documentoCTe(std::string_view s) { return rtl::CaracteresCPFCNPJ(s); }
// Text that is not an integer becomes 0 instead of raising an error: " 12 " gives 12, "" gives 0.
// A missing series, postal code or city code therefore reaches the document as 0.
int inteiroDe(const std::string& s) { return rtl::StrToIntDef(rtl::Trim(s), 0); }
// A rate kept with four decimals.
Currency taxa(TDataSet& d, const char* c) { return Currency::FromDouble(d.FieldByName(c)->AsFloat()); }

// A code column through the component's text-to-code table: an unknown
// code gives the table's first value.
template <class E>
E codigo(E (*conversao)(bool&, std::string_view), const std::string& valor) {
    bool ok = true;
    // The converter reports an unknown code through ok, and its own return value is then dropped.
    // Callers get no sign of the substitution, so a step that must tell codes apart compares the
    // column's text itself.
    const E e = conversao(ok, valor);
    return ok ? e : static_cast<E>(0);
}

// The lines of a memo joined by ";".
std::string linhas(TDataSet& d, const char* c) {
    rtl::TStringList l;
    l.SetText(texto(d, c));
    std::string r;
    // The separator goes before each line but the first, so "a", "b", "c" become "a;b;c" and an
    // empty memo gives an empty string. A blank line in the middle leaves two semicolons in a row.
    for (int i = 0; i < l.Count(); ++i) r += (i ? ";" : "") + l[i];
    return r;
}

// The cities of one build, each read once (its code, country and the
// country's name in one query).
class TCidadesDoDocumento {
public:
    explicit TCidadesDoDocumento(db::TIBDatabase* bd) : bd_(bd) {}
    // The returned reference points into the map. Map nodes do not move when others are inserted,
    // so it stays valid while further cities are read, for as long as this object lives.
    const TCidadeDocumento& operator()(const std::string& cidade, const std::string& uf) {
        auto chave = std::make_pair(cidade, uf);
        auto it = lidas_.find(chave);
        // The city is read from cidade and uf, not from the key being moved. If the read throws,
        // nothing is stored and the next call for the same pair tries again.
        if (it == lidas_.end()) it = lidas_.emplace(std::move(chave), CidadeDocumento(cidade, uf, bd_)).first;
        return it->second;
    }

private:
    db::TIBDatabase* bd_;
    std::map<std::pair<std::string, std::string>, TCidadeDocumento> lidas_;
};

int ibge(const std::string& cidade, const std::string& uf, TCidadesDoDocumento& cidades) {
    return inteiroDe(cidades(cidade, uf).IBGE);
}

// The address block of a party read from its columns.
struct TEnderecoParte {
    std::string xLgr, nro, xCpl, xBairro, xMun, UF;
    int cMun = 0, CEP = 0, cPais = 0;
    std::string xPais;
};

// Column names are made of a prefix and the party's suffix: "LOGRADOURO_" with "TOMADOR" reads
// LOGRADOURO_TOMADOR. A new party needs columns that follow this naming.
TEnderecoParte enderecoParte(TDataSet& d, const std::string& sufixo, TCidadesDoDocumento& cidades, bool comPais) {
    auto c = [&](const char* prefixo) { return texto(d, (std::string(prefixo) + sufixo).c_str()); };
    TEnderecoParte e;
    e.xLgr = c("LOGRADOURO_");
    e.nro = c("NUMERO_");
    e.xCpl = c("COMPLEMENTO_");
    e.xBairro = c("BAIRRO_");
    e.xMun = c("CIDADE_");
    e.UF = c("UF_");
    const TCidadeDocumento& cidade = cidades(e.xMun, e.UF);
    e.cMun = inteiroDe(cidade.IBGE);
    // Not each party has a postal code column, so its presence is tested first. The mask goes
    // before the conversion: "01310-100" becomes "01310100" and then the integer 1310100, without
    // its leading zero.
    if (d.FindField("CEP_" + sufixo)) e.CEP = inteiroDe(digitos(c("CEP_")));
    // Without comPais the country stays 0 and empty. The pickup and delivery places ask for it
    // that way, since they copy no country.
    if (comPais) {
        e.cPais = cidade.Pais();
        e.xPais = cidade.NomePais;
    }
    return e;
}

void copiar(const TEnderecoParte& o, cte::TEndereco& e, bool cidade) {
    e.xLgr = o.xLgr;
    e.nro = o.nro;
    e.xCpl = o.xCpl;
    e.xBairro = o.xBairro;
    e.cPais = o.cPais;
    e.xPais = o.xPais;
    // With cidade false the copy ends here: street, number, complement, district and country are
    // set, while the city, its code, the postal code and the state keep what the component already
    // had.
    if (!cidade) return;
    e.cMun = o.cMun;
    e.xMun = o.xMun;
    e.CEP = o.CEP;
    e.UF = o.UF;
}

// An empty number is written as "S/N"; "120" passes unchanged.
std::string semNumero(const std::string& nro) { return nro.empty() ? "S/N" : nro; }

// Runs over every row of a data set, from first to last; the position is
// the first row afterwards.
template <class F>
void cadaLinha(db::TIBDataSet& d, F f) {
    // A closed data set counts as having no rows. The callback works on the data set's current
    // row, so it must not move the cursor itself. If it throws, the loop stops and the cursor
    // stays on the failing row.
    if (!d.Active()) return;
    for (d.First(); !d.Eof(); d.Next()) f();
    d.First();
}

}  // namespace

std::string TDMConhecimento::PlacaSemSeparador(const std::string& Placa) {
    const std::string p = rtl::Trim(Placa);
    // More than seven characters is taken to mean a separator in the fourth position, which is
    // skipped: "ABC-1234" gives "ABC" and "1234", so "ABC1234". A seven-character plate such as
    // "ABC1D23" is returned as it is, trimmed.
    if (rtl::Length(p) > 7) return rtl::Copy(p, 1, 3) + rtl::Copy(p, 5, 4);
    return p;
}

void TDMConhecimento::GarantirCodigoChave() {
    abrirCodigoChave();
    // A code that is already there is kept, so building the same CT-e again does not ask for
    // another one.
    if (!dstNFECodigo.IsEmpty()) return;
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    const std::string serie = texto(TabelaPrincipal, "SERIE");
    const int numero = inteiro(TabelaPrincipal, "NUMERO");
    GarantirCodigoChaveDFe(FBancoDados, modelo, serie, numero, UFParaCodigoUF(texto(TabelaPrincipal, "UF_EMISSAO")),
                           data(TabelaPrincipal, "EMISSAO"), TParametros(FBancoDados).GetCNPJCPF(),
                           inteiro(TabelaPrincipal, "CTE_FORMA_EMISSAO"));
    // Run a second time because dstNFECodigo was empty a moment ago: gerarCTeIdentificacao reads
    // the code from that data set and writes 0 when it finds no row.
    abrirCodigoChave();
}

bool TDMConhecimento::VerificarNFeEmOutroCTe() {
    std::string lista;
    // With no NF-e rows there is no key that could repeat, so the build goes on without a query or
    // a question.
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return true;
    // On the module's (read-committed) transaction, the statements kept
    // prepared from one build to the next.
    if (!FRotaCTe) {
        // FRotaCTe stands for both statements: they are created together under this one test, so
        // they must also be released together.
        FRotaCTe = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        FRotaCTe->SQL().SetText(
            "select first 1 1\nfrom CONHECIMENTO ct\nwhere ct.CTE_FINALIDADE = :CTE_FINALIDADE\nand ct.CIDADE_INICIO = "
            ":CIDADE_INICIO\nand ct.UF_INICIO = :UF_INICIO\nand ct.CIDADE_TERMINO = :CIDADE_TERMINO\nand ct.UF_TERMINO = "
            ":UF_TERMINO\nand ct.ID <> :ID\nand ct.SITUACAO = 0");
        FChaveEmOutroCTe = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        FChaveEmOutroCTe->SQL().SetText(
            "select first 1 ct.NUMERO\nfrom CONHECIMENTO_NFE ctn\ninner join CONHECIMENTO ct on (ct.ID = "
            "ctn.CONHECIMENTO_ID)\nwhere ct.CTE_FINALIDADE = :CTE_FINALIDADE\nand ct.CIDADE_INICIO = :CIDADE_INICIO\n"
            "and ct.UF_INICIO = :UF_INICIO\nand ct.CIDADE_TERMINO = :CIDADE_TERMINO\nand ct.UF_TERMINO = :UF_TERMINO\n"
            "and ct.ID <> :ID\nand ct.SITUACAO = :SITUACAO\nand ctn.NFE_CHAVE = :NFE_CHAVE");
    }
    // Both statements run on TRLocal, so the transaction has to be active before the first
    // ExecQuery.
    TRLocal.EnsureStarted();
    // The two statements use the same names for these parameters, which lets one lambda bind
    // either. Binding ID leaves the current row out, so a CT-e built again does not report itself.
    auto rotaDe = [&](db::TIBSQL& q) {
        q.ParamByName("CTE_FINALIDADE")->SetAsInteger(inteiro(TabelaPrincipal, "CTE_FINALIDADE"));
        for (const char* c : {"CIDADE_INICIO", "UF_INICIO", "CIDADE_TERMINO", "UF_TERMINO"})
            q.ParamByName(c)->SetAsString(texto(TabelaPrincipal, c));
        q.ParamByName("ID")->SetAsInteger(inteiro(TabelaPrincipal, "ID"));
    };
    // No other authorised CT-e of this type and route: no key to look up.
    db::TIBSQL& rota = *FRotaCTe;
    rotaDe(rota);
    rota.ExecQuery();
    // The answer is copied before Close, which ends the cursor so that the prepared statement can
    // run again at the next build.
    const bool outros = !rota.Eof();
    rota.Close();
    if (outros) {
        db::TIBSQL& q = *FChaveEmOutroCTe;
        // The loop moves the cursor of the module's own detail table, so the current row is
        // remembered here and restored after the last key.
        const db::TBookmark b = TabelaDetalhe.GetBookmark();
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            rotaDe(q);
            q.ParamByName("SITUACAO")->SetAsInteger(0);
            const std::string chave = texto(TabelaDetalhe, "NFE_CHAVE");
            q.ParamByName("NFE_CHAVE")->SetAsString(chave);
            q.ExecQuery();
            // One entry per repeated key, with the other CT-e's number padded to nine digits: 123
            // is shown as 000000123 followed by the key. Entries are separated by a line break,
            // with none before the first.
            if (!q.Eof())
                lista += (lista.empty() ? "" : "\r\n") + rtl::Format("%9.9d %s", {q.Fields(0)->AsInteger(), chave});
            q.Close();
        }
        if (TabelaDetalhe.BookmarkValid(b)) TabelaDetalhe.GotoBookmark(b);
    }
    // No repeated key means no question. Otherwise the user's answer is the result, and GerarCTe
    // stops when it is false.
    if (lista.empty()) return true;
    return Confirmar(rtl::Format("Já existe um CTe autorizado com a mesma finalidade e cidade de início e término, "
                                 "listando uma ou mais chaves de NFe deste conhecimento\r\n\r\nCTe nº        Chave da "
                                 "NFe\r\n======= ================================\r\n%s\r\n\r\nContinuar assim "
                                 "mesmo?",
                                 {lista}),
                     true);
}

namespace {

// What the steps of a CT-e build share.
struct TContextoCTe {
    // The context is filled by position in GerarCTe, so a field added or moved here must be added
    // or moved there too. Its references point to that method's locals, so a context must not
    // outlive the call.
    db::TIBDatabase* bd;
    TDataSet& ct;
    const std::string& modelo;
    // True for model "67", the CT-e OS; false for any other model text.
    bool os;
    TParametros& par;
    TCidadesDoDocumento& cidades;
    cte::TCTe& c;
};

// Identification.
void gerarCTeIdentificacao(TDMConhecimento& dm, TContextoCTe& x) {
    TDataSet& ct = x.ct;
    const std::string& modelo = x.modelo;
    const bool os = x.os;
    TCidadesDoDocumento& cidades = x.cidades;
    cte::TCTe& c = x.c;
    cte::TIde& ide = c.ide;
    ide.cMunEnv = ibge(texto(ct, "CIDADE_EMISSAO"), texto(ct, "UF_EMISSAO"), cidades);
    // The state code is the first two digits of the seven-digit IBGE city code: 3550308 / 100000
    // gives 35. It needs cMunEnv set first, and a city without a code gives 0 here as well.
    ide.cUF = ide.cMunEnv / 100000;
    // The code comes from the row that GarantirCodigoChave ensured, which is why that method runs
    // before this step.
    ide.cCT = dm.dstNFECodigo.IsEmpty() ? 0 : inteiro(dm.dstNFECodigo, "CODIGO");
    ide.CFOP = inteiro(ct, "CFOP");
    ide.natOp = texto(ct, "NATUREZA_OPERACAO");
    ide.forPag = codigo(cte::StrToFormaPagamento, texto(ct, "FORMA_PAGAMENTO"));
    ide.mod = inteiroDe(modelo);
    ide.serie = inteiroDe(texto(ct, "SERIE"));
    ide.nCT = inteiro(ct, "NUMERO");
    // The conhecimento keeps its times on its state's clock, as the document.
    ide.dhEmi = data(ct, "EMISSAO");
    ide.tpImp = tiRetrato;
    ide.tpEmis = codigo(StrParaTipoEmissao, texto(ct, "CTE_FORMA_EMISSAO"));
    ide.tpCTe = codigo(cte::StrToTipoCTe, texto(ct, "CTE_FINALIDADE"));
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "QUARV " + VersaoPrograma();
    ide.indGlobalizado = inteiro(ct, "CTE_GLOBALIZADO") == 1 ? isnSim : isnNao;
    ide.refCTE = aparado(ct, "CTE_REFERENCIADO");
    ide.xMunEnv = texto(ct, "CIDADE_EMISSAO");
    ide.UFEnv = texto(ct, "UF_EMISSAO");
    ide.modal = codigo(StrParaModal, aparado(ct, "CTE_MODAL"));
    ide.tpServ = codigo(cte::StrToTipoServico, texto(ct, "CTE_TIPO_SERVICO"));
    ide.cMunIni = ibge(texto(ct, "CIDADE_INICIO"), texto(ct, "UF_INICIO"), cidades);
    ide.xMunIni = texto(ct, "CIDADE_INICIO");
    ide.UFIni = texto(ct, "UF_INICIO");
    ide.cMunFim = ibge(texto(ct, "CIDADE_TERMINO"), texto(ct, "UF_TERMINO"), cidades);
    ide.xMunFim = texto(ct, "CIDADE_TERMINO");
    ide.UFFim = texto(ct, "UF_TERMINO");
    if (inteiro(ct, "RETIRADA") != 0) {
        ide.retira = cte::rtSim;
        ide.xDetRetira = texto(ct, "DETALHES_RETIRADA");
    } else {
        ide.retira = cte::rtNao;
    }
    ide.indIEToma = codigo(StrParaIndicadorIEDest, texto(ct, "TIPO_IE_TOMADOR"));
    const cte::TTomadorCTe toma = codigo(cte::StrToTomador, texto(ct, "TOMADOR"));
    // The payer's role goes to toma03 for both models. The branches at the end of this step add
    // the party's own data where it is needed.
    ide.toma03.toma = toma;

    // The payer: "Outros" of a CT-e, always for a CT-e OS.
    auto tomador = [&](auto& t, cte::TEndereco& e) {
        // The parameter is generic because the payer block of a CT-e OS and that of a CT-e are
        // different types with the same field names. Both are read from the TOMADOR columns.
        t.CNPJCPF = documentoCTe(texto(ct, "CPFCNPJ_TOMADOR"));
        t.IE = texto(ct, "IE_TOMADOR");
        t.xNome = texto(ct, "NOME_TOMADOR");
        t.xFant = texto(ct, "FANTASIA_TOMADOR");
        t.fone = texto(ct, "TELEFONE_TOMADOR");
        t.email = texto(ct, "EMAIL_TOMADOR");
        TEnderecoParte p = enderecoParte(ct, "TOMADOR", cidades, true);
        // A payer without a country stops the whole build. The exception leaves GerarCTe and
        // reaches EmitirCTe, which saves the row and then raises it again, so TransmitirCTe is not
        // reached.
        if (p.xPais.empty()) throw rtl::Exception("Cidade/UF inválida. País não localizado");
        copiar(p, e, true);
    };
    if (os) {
        c.toma.toma = toma;
        c.toma.indIEToma = ide.indIEToma;
        tomador(c.toma, c.toma.enderToma);
    } else {
        ide.toma4.toma = toma;
        // With any other role the payer is one of the parties that gerarCTePartes writes, so toma4
        // gets the role but no name or address.
        if (toma == cte::tmOutros) tomador(ide.toma4, ide.toma4.enderToma);
    }
}

// Complement.
void gerarCTeComplemento(TContextoCTe& x) {
    TDataSet& ct = x.ct;
    cte::TCTe& c = x.c;
    c.Compl.xCaracAd = texto(ct, "CARACTERISTICAS_ADICIONAIS");
    c.Compl.xCaracSer = texto(ct, "CARACTERISTICAS_SERVICO");
    // The choice of group and the type inside the group are separate fields, so "no date" and "no
    // time" are each set twice to keep them in agreement.
    c.Compl.Entrega.TipoData = cte::pdSemData;
    c.Compl.Entrega.semData.tpPer = cte::pdSemData;
    c.Compl.Entrega.TipoHora = cte::hrSemHora;
    c.Compl.Entrega.semHora.tpHor = cte::hrSemHora;
    c.Compl.xObs = linhas(ct, "OBS_GERAIS");
}

// Issuer.
void gerarCTeEmitente(TContextoCTe& x) {
    TDataSet& ct = x.ct;
    TParametros& par = x.par;
    TCidadesDoDocumento& cidades = x.cidades;
    cte::TCTe& c = x.c;
    // The CNPJ goes through documentoCTe because it may contain letters; the state registration,
    // postal code and telephone below are reduced to digits.
    c.emit.CNPJ = documentoCTe(par.GetCNPJCPF());
    c.emit.IE = digitos(par.GetInscricaoEstadual());
    c.emit.xNome = par.GetRazaoSocial();
    c.emit.xFant = par.GetNome();
    c.emit.enderEmit.xLgr = par.GetLogradouro();
    c.emit.enderEmit.nro = semNumero(par.GetNumero());
    c.emit.enderEmit.xCpl = par.GetComplemento();
    c.emit.enderEmit.xBairro = par.GetBairro();
    c.emit.enderEmit.cMun = ibge(par.GetCidade(), par.GetUF(), cidades);
    c.emit.enderEmit.xMun = par.GetCidade();
    c.emit.enderEmit.CEP = inteiroDe(digitos(par.GetCEP()));
    c.emit.enderEmit.UF = par.GetUF();
    c.emit.enderEmit.fone = digitos(par.GetTelefone());
    c.emit.CRT = codigo(cte::StrToCRTCTe, texto(ct, "CRT"));
}

// Parties of a CT-e (the CT-e OS names only its payer).
void gerarCTePartes(TContextoCTe& x) {
    TDataSet& ct = x.ct;
    const bool os = x.os;
    TCidadesDoDocumento& cidades = x.cidades;
    cte::TCTe& c = x.c;
    // For a CT-e OS this step writes nothing; its payer was already filled by
    // gerarCTeIdentificacao.
    if (!os) {
        // One lambda serves the four parties through the column suffix: "EXPEDIDOR" reads
        // CPFCNPJ_EXPEDIDOR, NOME_EXPEDIDOR and so on. What just one party has, such as FANTASIA
        // or SUFRAMA, is read outside it.
        auto partes = [&](auto& p, const char* sufixo) {
            p.CNPJCPF = documentoCTe(texto(ct, (std::string("CPFCNPJ_") + sufixo).c_str()));
            p.xNome = texto(ct, (std::string("NOME_") + sufixo).c_str());
            p.IE = texto(ct, (std::string("IE_") + sufixo).c_str());
            p.fone = texto(ct, (std::string("TELEFONE_") + sufixo).c_str());
            p.email = texto(ct, (std::string("EMAIL_") + sufixo).c_str());
        };
        // Shipper, receiver and recipient: the city only in Brazil.
        auto enderecoBrasil = [&](const char* sufixo, cte::TEndereco& e) {
            TEnderecoParte p = enderecoParte(ct, sufixo, cidades, true);
            p.nro = semNumero(p.nro);
            // The country comes from the city lookup, so the city decides its own fate: with
            // country 1058 the city, postal code and state are copied, with any other the address
            // stops at the country.
            copiar(p, e, p.cPais == 1058);
        };
        auto local = [&](cte::TLocColeta& l, const char* sufixo) {
            // These places have their own flat address fields rather than a TEndereco, so they are
            // copied one by one instead of through copiar.
            TEnderecoParte p = enderecoParte(ct, sufixo, cidades, false);
            l.CNPJCPF = documentoCTe(texto(ct, (std::string("CPFCNPJ_") + sufixo).c_str()));
            l.xNome = texto(ct, (std::string("NOME_") + sufixo).c_str());
            l.xLgr = p.xLgr;
            l.nro = semNumero(p.nro);
            l.xCpl = p.xCpl;
            l.xBairro = p.xBairro;
            l.cMun = p.cMun;
            l.xMun = p.xMun;
            l.UF = p.UF;
        };
        // Either a document or a name is enough, so a party without a CPF or CNPJ is still written
        // when it has a name. When both are blank after trimming, its group stays untouched. The
        // other three parties follow the same rule.
        if (!aparado(ct, "CPFCNPJ_REMETENTE").empty() || !aparado(ct, "NOME_REMETENTE").empty()) {
            partes(c.rem, "REMETENTE");
            c.rem.xFant = texto(ct, "FANTASIA_REMETENTE");
            // The sender's address is copied whole, with city, postal code and state whatever the
            // country, and its number as the row has it.
            copiar(enderecoParte(ct, "REMETENTE", cidades, true), c.rem.enderReme, true);
        }
        // The pickup place depends on its own flag and not on the sender being filled; the
        // delivery place below works the same way with the recipient.
        if (inteiro(ct, "TEM_LOCAL_COLETA") != 0) local(c.rem.locColeta, "COLETA");
        if (!aparado(ct, "CPFCNPJ_EXPEDIDOR").empty() || !aparado(ct, "NOME_EXPEDIDOR").empty()) {
            partes(c.exped, "EXPEDIDOR");
            enderecoBrasil("EXPEDIDOR", c.exped.enderExped);
        }
        if (!aparado(ct, "CPFCNPJ_RECEBEDOR").empty() || !aparado(ct, "NOME_RECEBEDOR").empty()) {
            partes(c.receb, "RECEBEDOR");
            enderecoBrasil("RECEBEDOR", c.receb.enderReceb);
        }
        if (!aparado(ct, "CPFCNPJ_DESTINATARIO").empty() || !aparado(ct, "NOME_DESTINATARIO").empty()) {
            partes(c.dest, "DESTINATARIO");
            c.dest.ISUF = texto(ct, "SUFRAMA_DESTINATARIO");
            enderecoBrasil("DESTINATARIO", c.dest.enderDest);
        }
        if (inteiro(ct, "TEM_LOCAL_ENTREGA") != 0) local(c.dest.locEnt, "ENTREGA");
    }
}

// Values.
void gerarCTeValores(TDMConhecimento& dm, TContextoCTe& x) {
    TDataSet& ct = x.ct;
    cte::TCTe& c = x.c;
    c.vPrest.vTPrest = moeda(ct, "PRESTACAO_VALOR");
    c.vPrest.vRec = moeda(ct, "PRESTACAO_VALOR_RECEBER");
    // Each row becomes one named component of the price. The total comes from the row's own column
    // and is not added up from these components.
    cadaLinha(dm.dstComponente, [&] {
        cte::TCompCollectionItem& comp = c.vPrest.Comp.New();
        comp.xNome = texto(dm.dstComponente, "NOME");
        comp.vComp = moeda(dm.dstComponente, "VALOR");
    });
}

// Taxes.
void gerarCTeImpostos(TDMConhecimento& dm, TContextoCTe& x) {
    TDataSet& ct = x.ct;
    const bool os = x.os;
    cte::TCTe& c = x.c;
    cte::TICMS& icms = c.imp.ICMS;
    const std::string cst = aparado(ct, "ICMS_CST");
    // This is the value that remains when no branch below matches. The branches for "81", "91" and
    // "SN" replace it, because the tag of the group must agree with the situation inside it.
    icms.SituacaoTributaria = codigo(StrParaCSTICMS, cst);
    const double deson = moeda(ct, "ICMS_DESONERADO").ToDouble();
    const std::string benef = aparado(ct, "ICMS_CBENEF");
    if (cst == "00") {
        // The braces fill the group by position, here situation, base, rate and value. Swapping
        // two of the same type would still compile and put an amount under the wrong field.
        icms.ICMS00 = {icms.SituacaoTributaria, moeda(ct, "ICMS_BC"), taxa(ct, "ICMS"), moeda(ct, "ICMS_VALOR")};
    } else if (cst == "20") {
        icms.ICMS20 = {icms.SituacaoTributaria, taxa(ct, "ICMS_REDUCAO_BC"), moeda(ct, "ICMS_BC"), taxa(ct, "ICMS"),
                       moeda(ct, "ICMS_VALOR"), deson, benef};
    } else if (cst == "40" || cst == "41" || cst == "45" || cst == "51") {
        icms.ICMS45 = {icms.SituacaoTributaria, deson, benef};
    } else if (cst == "60") {
        // For "60" the three figures after the situation are written as zero; just the credit, the
        // exempted amount and the benefit code come from the row.
        icms.ICMS60 = {icms.SituacaoTributaria, 0, 0, 0, moeda(ct, "ICMS_CREDITO"), deson, benef};
    } else if (cst == "70" || cst == "80" || cst == "90") {
        icms.ICMS90 = {icms.SituacaoTributaria, taxa(ct, "ICMS_REDUCAO_BC"), moeda(ct, "ICMS_BC"), taxa(ct, "ICMS"),
                       moeda(ct, "ICMS_VALOR"), moeda(ct, "ICMS_CREDITO"), deson, benef};
    } else if (cst == "81" || cst == "91") {
        icms.SituacaoTributaria = cstICMSOutraUF;
        icms.ICMSOutraUF = {cstICMSOutraUF, taxa(ct, "ICMS_REDUCAO_BC"), moeda(ct, "ICMS_BC"), taxa(ct, "ICMS"),
                            moeda(ct, "ICMS_VALOR"), deson, benef};
    } else if (cst == "SN") {
        icms.SituacaoTributaria = cstICMSSN;
        icms.ICMSSN = {cstICMSSN, 1};
    }
    // The federal taxes withheld are written for the CT-e OS alone.
    if (os) {
        c.imp.infTribFed.vPIS = moeda(ct, "VALOR_PIS");
        c.imp.infTribFed.vCOFINS = moeda(ct, "VALOR_COFINS");
        c.imp.infTribFed.vIR = moeda(ct, "VALOR_IR");
        c.imp.infTribFed.vINSS = moeda(ct, "VALOR_INSS");
        c.imp.infTribFed.vCSLL = moeda(ct, "VALOR_CSLL");
    }
    c.imp.vTotTrib = dm.ValorTributos();
    c.imp.ICMSUFFim.vBCUFFim = moeda(ct, "ICMS_BC_UF_DEST");
    c.imp.ICMSUFFim.pFCPUFFim = taxa(ct, "ICMS_FCP");
    c.imp.ICMSUFFim.pICMSUFFim = taxa(ct, "ICMS_UF_DEST");
    c.imp.ICMSUFFim.pICMSInter = taxa(ct, "ICMS_INTERESTADUAL");
    c.imp.ICMSUFFim.pICMSInterPart = 0;
    c.imp.ICMSUFFim.vFCPUFFim = moeda(ct, "VALOR_FCP");
    c.imp.ICMSUFFim.vICMSUFFim = moeda(ct, "VALOR_ICMS_UF_DEST");
    c.imp.ICMSUFFim.vICMSUFIni = moeda(ct, "VALOR_ICMS_UF_REM");
    // The message needs figures that must already be in the document: the service value from
    // gerarCTeValores and the total of taxes set a few lines above. Run before them, it would see
    // zero and leave out the tax text or its percentage.
    c.imp.infAdFisco = dm.InfAdFisco(linhas(ct, "ICMS_INF_ADICIONAIS"), c.vPrest.vTPrest, c.imp.vTotTrib,
                                  moeda(ct, "VALOR_ICMS_UF_DEST"), moeda(ct, "VALOR_ICMS_UF_REM"),
                                  moeda(ct, "VALOR_FCP"));
}

// Service, cargo and documents.
void gerarCTeNormal(TDMConhecimento& dm, TContextoCTe& x) {
    TDataSet& ct = x.ct;
    const bool os = x.os;
    cte::TCTe& c = x.c;
    cte::TInfCTeNorm& norm = c.infCTeNorm;
    if (os) {
        norm.infServico.xDescServ = texto(ct, "SERVICO_DESCRICAO");
        Currency q;
        // Each quantity becomes Currency before it is added, so the sum is exact to four decimals:
        // 10.5 and 4.5 give 15. The rows are read again below for the individual quantities, which
        // works because cadaLinha starts from the first row.
        cadaLinha(dm.dstCarga, [&] { q = q + Currency::FromDouble(dm.dstCarga.FieldByName("QUANTIDADE")->AsFloat()); });
        norm.infServico.qCarga = q;
    }
    norm.infCarga.vCarga = moeda(ct, "CARGA_VALOR");
    norm.infCarga.proPred = texto(ct, "CARGA_PROD_PREDOM");
    norm.infCarga.xOutCat = texto(ct, "CARGA_OUTRAS_CARAC");
    cadaLinha(dm.dstCarga, [&] {
        cte::TInfQCollectionItem& q = norm.infCarga.infQ.New();
        q.cUnid = codigo(StrParaUnidadeMedidaCarga, aparado(dm.dstCarga, "UNIDADE"));
        q.tpMed = texto(dm.dstCarga, "TIPO");
        q.qCarga = Currency::FromDouble(dm.dstCarga.FieldByName("QUANTIDADE")->AsFloat());
    });
    // Invoices, NF-e keys and other documents come from three separate data sets, and each list is
    // filled on its own; nothing here makes one exclude another.
    cadaLinha(dm.dstNF, [&] {
        cte::TInfNFCollectionItem& n = norm.infDoc.infNF.New();
        n.nRoma = texto(dm.dstNF, "NUMERO_ROMANEIO");
        n.nPed = texto(dm.dstNF, "NUMERO_PEDIDO");
        n.mod = codigo(cte::StrToModeloNFCTe, aparado(dm.dstNF, "MODELO"));
        n.serie = texto(dm.dstNF, "SERIE");
        n.nDoc = texto(dm.dstNF, "NUMERO");
        n.dEmi = data(dm.dstNF, "DATA_EMISSAO");
        n.vBC = moeda(dm.dstNF, "BASECALC_ICMS");
        n.vICMS = moeda(dm.dstNF, "VALOR_ICMS");
        n.vBCST = moeda(dm.dstNF, "BASECALC_ICMS_ST");
        n.vST = moeda(dm.dstNF, "VALOR_ICMS_ST");
        n.vProd = moeda(dm.dstNF, "VALOR_PRODUTOS");
        n.vNF = moeda(dm.dstNF, "VALOR_NOTA");
        n.nCFOP = inteiro(dm.dstNF, "CFOP");
        n.nPeso = Currency::FromDouble(dm.dstNF.FieldByName("PESO_TOTAL")->AsFloat());
        n.PIN = aparado(dm.dstNF, "PIN_SUFRAMA");
        n.dPrev = data(dm.dstNF, "PREV_ENTREGA");
    });
    // This walks the module's detail table, so its cursor is on the first row afterwards, not on
    // the row that was current before the build.
    cadaLinha(dm.TabelaDetalhe, [&] {
        cte::TInfNFeCollectionItem& n = norm.infDoc.infNFe.New();
        n.chave = aparado(dm.TabelaDetalhe, "NFE_CHAVE");
        n.PIN = aparado(dm.TabelaDetalhe, "NFE_PIN");
        n.dPrev = data(dm.TabelaDetalhe, "NFE_DATA_PREV_ENTREGA");
    });
    cadaLinha(dm.dstOutros, [&] {
        cte::TInfOutrosCollectionItem& o = norm.infDoc.infOutros.New();
        o.tpDoc = codigo(cte::StrToTipoDocOutros, aparado(dm.dstOutros, "TIPO"));
        o.descOutros = texto(dm.dstOutros, "DESCRICAO");
        o.nDoc = texto(dm.dstOutros, "NUMERO");
        o.dEmi = data(dm.dstOutros, "DATA_EMISSAO");
        o.vDocFisc = moeda(dm.dstOutros, "VALOR");
        o.dPrev = data(dm.dstOutros, "PREV_ENTREGA");
    });
    cadaLinha(dm.dstSeguro, [&] {
        cte::TSegCollectionItem& s = norm.seg.New();
        s.respSeg = codigo(cte::StrToResponsavelSeguro, texto(dm.dstSeguro, "RESPONSAVEL"));
        s.xSeg = texto(dm.dstSeguro, "NOME_SEGURADORA");
        s.nApol = texto(dm.dstSeguro, "NUMERO_APOLICE");
        s.nAver = texto(dm.dstSeguro, "NUMERO_AVERBACAO");
        // The insured value is read from the CT-e row and not from the insurance row, so each
        // policy listed carries the same amount.
        s.vCarga = moeda(ct, "VALOR_CARGA_AVERBACAO");
    });

    // Road data.
    norm.rodo.RNTRC = texto(ct, "RNTRC");
    norm.rodo.dPrev = data(ct, "PREV_ENTREGA");
    // Here 0 means a full load, and a null read as an integer is also 0, so the null test has to
    // come first: null gives ltNao, 0 gives ltSim, 1 gives ltNao.
    norm.rodo.lota = !ct.FieldByName("IND_LOTACAO")->IsNull() && inteiro(ct, "IND_LOTACAO") == 0 ? cte::ltSim
                                                                                                  : cte::ltNao;
    // The owner of a vehicle that is not the issuer's.
    auto proprietario = [&](auto& p) {
        // It reads the current row of dstVeiculos, so it has to be called inside the loop over the
        // vehicles. The parameter is generic because the owner has a different type in each model.
        p.CNPJCPF = documentoCTe(texto(dm.dstVeiculos, "PROP_CPFCNPJ"));
        p.xNome = texto(dm.dstVeiculos, "PROP_NOME");
        p.IE = texto(dm.dstVeiculos, "PROP_IE");
        p.UF = texto(dm.dstVeiculos, "PROP_UF");
        p.tpProp = codigo(StrParaTipoProprietario, texto(dm.dstVeiculos, "PROP_TIPO"));
    };
    if (os) {
        norm.rodoOS.NroRegEstadual = ct.FieldByName("NUM_REG_ESTADUAL")->IsNull() ? "" : texto(ct, "NUM_REG_ESTADUAL");
        norm.rodoOS.TAF = ct.FieldByName("TAF")->IsNull() ? "" : texto(ct, "TAF");
        int veiculos = 0;
        cadaLinha(dm.dstVeiculos, [&] {
            // The CT-e OS has a single vehicle field and not a list. The second row raises an
            // error before it can overwrite the first, and that ends the build.
            if (++veiculos > 1) throw rtl::Exception("Informe apenas um veículo para o CTe-OS");
            cte::TVeicOS& v = norm.rodoOS.veic;
            v.placa = dm.PlacaSemSeparador(texto(dm.dstVeiculos, "PLACA"));
            v.RENAVAM = texto(dm.dstVeiculos, "RENAVAM");
            v.UF = texto(dm.dstVeiculos, "UF");
            if (inteiro(dm.dstVeiculos, "PROP_EMITENTE") == 0) {
                proprietario(v.prop);
                v.prop.TAF = texto(dm.dstVeiculos, "TAF");
                v.prop.NroRegEstadual = texto(dm.dstVeiculos, "NUMERO_REG_ESTADUAL");
            }
        });
    } else {
        cadaLinha(dm.dstVeiculos, [&] {
            cte::TVeicCollectionItem& v = norm.rodo.veic.New();
            v.RENAVAM = texto(dm.dstVeiculos, "RENAVAM");
            v.placa = dm.PlacaSemSeparador(texto(dm.dstVeiculos, "PLACA"));
            v.tara = inteiro(dm.dstVeiculos, "TARA");
            v.capKG = inteiro(dm.dstVeiculos, "CAPACIDADE_KG");
            v.capM3 = inteiro(dm.dstVeiculos, "CAPACIDADE_M3");
            v.tpProp = codigo(cte::StrToTipoProprietario, texto(dm.dstVeiculos, "PROPRIEDADE"));
            v.tpVeic = codigo(cte::StrToTipoVeiculo, texto(dm.dstVeiculos, "TIPO"));
            v.tpRod = codigo(StrParaTipoRodado, texto(dm.dstVeiculos, "TIPO_RODADO"));
            v.tpCar = codigo(StrParaTipoCarroceria, texto(dm.dstVeiculos, "TIPO_CARROCERIA"));
            v.UF = texto(dm.dstVeiculos, "UF");
            if (inteiro(dm.dstVeiculos, "PROP_EMITENTE") == 0) {
                proprietario(v.prop);
                v.prop.RNTRC = texto(dm.dstVeiculos, "PROP_RNTRC");
            }
        });
    }
    // Outside the branches above, so the drivers are written to the road data for both models.
    cadaLinha(dm.dstMotoristas, [&] {
        cte::TMotoCollectionItem& m = norm.rodo.moto.New();
        m.CPF = documentoCTe(texto(dm.dstMotoristas, "CPF"));
        m.xNome = texto(dm.dstMotoristas, "NOME");
    });

    // Previous documents, grouped by issuer.
    cadaLinha(dm.dstDocAnterior, [&] {
        const std::string doc = documentoCTe(texto(dm.dstDocAnterior, "CPF_CNPJ"));
        cte::TEmiDocAntCollectionItem* emi = nullptr;
        // The search is repeated for each row, so no pointer is kept from one row to the next
        // while the collection grows. An issuer is added when none matches, so at most one can be
        // found.
        for (int i = 0; i < norm.docAnt.emiDocAnt.Count(); ++i)
            if (rtl::SameText(norm.docAnt.emiDocAnt[i].CNPJCPF, doc)) emi = &norm.docAnt.emiDocAnt[i];
        // The first row of an issuer supplies its registration, state and name; later rows add
        // documents only. Rows of issuers A, B and A give two issuers, A with two documents.
        if (!emi) {
            emi = &norm.docAnt.emiDocAnt.New();
            emi->CNPJCPF = doc;
            emi->IE = texto(dm.dstDocAnterior, "IE");
            emi->UF = texto(dm.dstDocAnterior, "UF");
            emi->xNome = texto(dm.dstDocAnterior, "NOME");
        }
        cte::TIdDocAntCollectionItem& id = emi->idDocAnt.New();
        const std::string tipo = aparado(dm.dstDocAnterior, "TIPO");
        // Type "57" is an electronic document, identified by its key alone. Any other type, an
        // empty one included, is written as a paper document with series, number and date.
        if (tipo != "57") {
            cte::TIdDocAntPapCollectionItem& p = id.idDocAntPap.New();
            p.tpDoc = codigo(cte::StrToTipoDocAnterior, tipo);
            p.serie = texto(dm.dstDocAnterior, "SERIE");
            p.subser = texto(dm.dstDocAnterior, "SUBSERIE");
            p.nDoc = texto(dm.dstDocAnterior, "NUMERO");
            p.dEmi = data(dm.dstDocAnterior, "DATA_EMISSAO");
        } else {
            cte::TIdDocAntEleCollectionItem& e = id.idDocAntEle.New();
            e.chCTe = e.chave = documentoCTe(texto(dm.dstDocAnterior, "CHAVE_DFE"));
        }
    });

    // Waterway.
    if (dm.dstAquaviario.Active() && !dm.dstAquaviario.IsEmpty()) {
        cte::TAquav& a = norm.aquav;
        a.vPrest = moeda(dm.dstAquaviario, "BASECALC_AFRMM");
        a.vAFRMM = moeda(dm.dstAquaviario, "VALOR_AFRMM");
        a.xNavio = texto(dm.dstAquaviario, "IDENTIFICACAO_NAVIO");
        a.nViag = texto(dm.dstAquaviario, "NUMERO_VIAGEM");
        a.direc = codigo(cte::StrToDirecao, aparado(dm.dstAquaviario, "DIRECAO"));
        a.tpNav = codigo(StrParaTipoNavegacao, texto(dm.dstAquaviario, "TIPO_NAVEGACAO"));
        a.irin = texto(dm.dstAquaviario, "IRIN");
        cadaLinha(dm.dstBalsa, [&] { a.balsa.New().xBalsa = texto(dm.dstBalsa, "DESCRICAO"); });
    }

    // Bill and instalments.
    norm.cobr.fat.nFat = texto(ct, "FATURA_NUMERO");
    norm.cobr.fat.vOrig = moeda(ct, "FATURA_VALOR_ORIGINAL");
    norm.cobr.fat.vDesc = moeda(ct, "FATURA_VALOR_DESCONTO");
    norm.cobr.fat.vLiq = moeda(ct, "FATURA_VALOR_LIQUIDO");
    cadaLinha(dm.dstParcelas, [&] {
        cte::TDupCollectionItem& d = norm.cobr.dup.New();
        d.nDup = texto(dm.dstParcelas, "NUMERO");
        d.dVenc = data(dm.dstParcelas, "VENCIMENTO");
        d.vDup = moeda(dm.dstParcelas, "VALOR");
    });
}

// By type: complement, annulment, replacement.
void gerarCTePorTipo(TDMConhecimento& dm, TContextoCTe& x) {
    TDataSet& ct = x.ct;
    cte::TCTe& c = x.c;
    cte::TInfCTeNorm& norm = c.infCTeNorm;
    const cte::TVersaoCTe versao = dm.CTE().Configuracoes().Geral().VersaoDF();
    // The same column gives ide.tpCTe in gerarCTeIdentificacao, so the type announced there and
    // the group filled here go together. A value outside 1 to 3 adds no group.
    switch (inteiro(ct, "CTE_FINALIDADE")) {
        case 1:
            // The layout version decides where the key goes: in 4.00 the complemented CT-e is an
            // item of a list, in the others a single field.
            if (versao == cte::ve400)
                c.infCteCompList.New().chCTe = aparado(ct, "CHAVE_CTE_COMPLEMENTADO");
            else
                c.infCteComp.chCTe = aparado(ct, "CHAVE_CTE_COMPLEMENTADO");
            break;
        case 2:
            c.infCteAnu.chCte = aparado(ct, "CHAVE_CTE_ANULADO");
            c.infCteAnu.dEmi = data(ct, "EMISSAO_DOC_TOMADOR");
            break;
        case 3: {
            cte::TInfCteSub& s = norm.infCteSub;
            s.chCte = aparado(ct, "CHAVE_CTE_SUBSTITUIDO");
            s.indAlteraToma = inteiro(ct, "ALTERACAO_TOMADOR") == 1 ? isnSim : isnNao;
            const std::string tipo = aparado(ct, "TIPO_DOC_TOMADOR");
            const std::string chave = documentoCTe(texto(ct, "CHAVE_DOC_TOMADOR"));
            // The type of the payer's document chooses one place for the reference: "55" an NF-e
            // key, "57" a CT-e key, "XX" the annulment CT-e, and anything else a note described by
            // its fields, with the type itself as its model.
            if (tipo == "55") {
                s.tomaICMS.refNFe = chave;
            } else if (tipo == "57") {
                s.tomaICMS.refCte = chave;
            } else if (tipo == "XX") {
                // The annulment key sits in a subgroup in version 2.00 and directly in the
                // replacement group in the others.
                if (versao == cte::ve200)
                    s.tomaNaoICMS.refCteAnu = chave;
                else
                    s.refCteAnu = chave;
            } else {
                cte::TRefNF& r = s.tomaICMS.refNF;
                r.CNPJCPF = documentoCTe(texto(ct, "CPFCNPJ_DOC_TOMADOR"));
                r.mod = tipo;
                r.serie = inteiroDe(texto(ct, "SERIE_DOC_TOMADOR"));
                r.subserie = inteiroDe(texto(ct, "SUBSERIE_DOC_TOMADOR"));
                r.nro = inteiro(ct, "NUMERO_DOC_TOMADOR");
                r.valor = moeda(ct, "VALOR_DOC_TOMADOR");
                r.dEmi = data(ct, "EMISSAO_DOC_TOMADOR");
            }
            break;
        }
        default: break;
    }
}

// Authorised downloaders and the technical responsible.
void gerarCTeAutorizados(TContextoCTe& x) {
    db::TIBDatabase* bd = x.bd;
    TParametros& par = x.par;
    cte::TCTe& c = x.c;
    for (const std::string& d : AutorizadosDFe(bd)) c.autXML.New().CNPJCPF = d;
    if (par.GetGerarInfRespTecCTE()) {
        const TResponsavelTecnicoDFe r = ResponsavelTecnicoDFe(bd);
        c.infRespTec.CNPJ = r.CNPJ;
        c.infRespTec.xContato = r.Contato;
        c.infRespTec.email = r.Email;
        c.infRespTec.fone = r.Fone;
    }
}

}  // namespace

void TDMConhecimento::GerarCTe() {
    db::TIBDatabase* bd = FBancoDados;
    TDataSet& ct = TabelaPrincipal;
    const std::string modelo = texto(ct, "MODELO");
    const bool os = modelo == "67";
    // The model is set before the files are configured and before the document is created, from
    // the row's own column, because the same component serves both models.
    FCTe->Configuracoes().Geral().SetModeloDF(codigo(cte::StrToModeloCTe, modelo));
    ConfigurarArquivos(true);
    TIntegracaoSIEG::ValidarDiretorios();
    // Asked before GarantirCodigoChave and before the list is cleared, so a user who says no
    // causes no key code to be created.
    if (!VerificarNFeEmOutroCTe()) return;
    GarantirCodigoChave();
    TParametros par(bd);
    TCidadesDoDocumento cidades(bd);

    // The list must hold just this document, because EnviarCTe signs and validates the whole list
    // but reads back its first item.
    FCTe->Conhecimentos().Clear();
    // The steps write straight into the list's document through this reference; there is nothing
    // to copy back at the end.
    cte::TCTe& c = FCTe->Conhecimentos().Add().CTe();
    TContextoCTe x{bd, ct, modelo, os, par, cidades, c};
    gerarCTeIdentificacao(*this, x);
    gerarCTeComplemento(x);
    gerarCTeEmitente(x);
    gerarCTePartes(x);
    // The values must come before the taxes, whose message to the tax office quotes the service
    // total.
    gerarCTeValores(*this, x);
    gerarCTeImpostos(*this, x);
    gerarCTeNormal(*this, x);
    gerarCTePorTipo(*this, x);
    gerarCTeAutorizados(x);
    // The XML is generated once all groups are filled; a field changed after this call would not
    // be in it. Signing is left to EnviarCTe.
    FCTe->Conhecimentos().GerarCTe();
}

std::string TDMConhecimento::InfAdFisco(const std::string& Linhas, Currency Prestacao, Currency Tributos,
                                        Currency ICMSUFDest, Currency ICMSUFRem, Currency FCP) {
    std::string r = Linhas;
    if (LerConfiguracaoInt("cte.mostrar_total_tributos", 0, true, FBancoDados) != 0 && Tributos > Currency(0)) {
        std::string mensagem;
        LerConfiguracao("cte.mensagem_total_tributos", "Valor aproximado de tributos: R$ %2.2f (%.2f%%)", true,
                        mensagem, FBancoDados);
        // A service value of zero would divide by zero, so the percentage is then 0. With 134.50
        // of taxes on a service of 1000.00 it is 13.45.
        const double percentual = Prestacao == Currency(0) ? 0 : Tributos.ToDouble() / Prestacao.ToDouble() * 100;
        // The configured text receives the amount first and the percentage second, so a customised
        // message has to keep its two placeholders in that order.
        const std::string t = rtl::Format(mensagem, {Tributos.ToDouble(), percentual});
        // A single ";" is what separates lines in this text, as in linhas, so two of them leave an
        // empty line between the user's text and this message.
        r += (r.empty() ? "" : ";;") + t;
    }
    if (LerConfiguracaoInt("cte.mostrar_icms_uf_dest", 1, true, FBancoDados) != 0) {
        std::string partes;
        auto parte = [&](const char* rotulo, Currency v) {
            // Amounts of zero or less are left out, and the comma is written only between phrases
            // that are present: 0, 50 and 10 give two phrases with one comma.
            if (v > Currency(0)) partes += (partes.empty() ? "" : ", ") + std::string(rotulo) + rtl::FormatCurr(",0.00", v);
        };
        parte("Valor do ICMS para a UF Destino: R$ ", ICMSUFDest);
        parte("Valor do ICMS para a UF Origem: R$ ", ICMSUFRem);
        parte("Valor do FCP para a UF Destino: R$ ", FCP);
        if (!r.empty()) r += ";";
        r += rtl::Trim(partes);
    }
    return r;
}

// ---- Sending ----

void TDMConhecimento::TransmitirCTe() {
    // The authority's answer is written to the row's fields, which needs the row in edit or insert
    // mode. EmitirCTe puts it there before calling.
    if (!TabelaPrincipal.Active() || (TabelaPrincipal.State() != db::TDataSetState::dsEdit &&
                                      TabelaPrincipal.State() != db::TDataSetState::dsInsert))
        return;
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    if (modelo != "57" && modelo != "67") return;
    auto& ws = FCTe->Configuracoes().WebServices();
    ws.Visualizar = LerConfiguracaoInt("cte.webservices.visualizar", 1, true, FBancoDados) != 0;
    try {
        EnviarCTe();
    } catch (...) {
        // The component is shared, so the display setting is put back to true on both ways out;
        // the exception then goes on unchanged.
        ws.Visualizar = true;
        throw;
    }
    ws.Visualizar = true;
}

void TDMConhecimento::EnviarCTe() {
    cte::TConhecimentos& lista = FCTe->Conhecimentos();
    if (lista.Count() == 0) return;
    // Signing comes first so that what is validated is the signed document, the one that goes out.
    lista.Assinar();
    lista.Validar();
    cte::Conhecimento& doc = lista[0];
    // The form of issue is taken from the document itself, so the component sends it the way its
    // key and XML declare.
    FCTe->Configuracoes().Geral().FormaEmissao = doc.CTe().ide.tpEmis;
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    FCTe->Configuracoes().Geral().SetModeloDF(codigo(cte::StrToModeloCTe, modelo));
    // A refusal here is not an error: the method returns before guardarEnvio, so nothing is kept
    // and the row's fields are unchanged.
    if (!Confirmar("CT-e gerado e pronto para o envio.\rConfira todos os dados antes de enviar o CT-e.\r\rConfirma "
                   "o envio?",
                   true))
        return;
    const int64_t lote = inteiro(TabelaPrincipal, "ID");
    // A copy taken before the sending, so the text that went out can still be stored whatever the
    // component does to the document while handling the answer.
    const std::string gerado = doc.XMLAssinado();
    // The lot's answer after a failure: 204 (a duplicate) keeps the
    // generated XML so that its protocol can be fetched; 206 (the number is
    // voided) marks the row.
    auto registrarFalha = [&] {
        // An answer may arrive at any of three places, and a place without one counts as 0. The
        // highest is used: 0, 0 and 204 give 204.
        const int status = std::max(FCTe->WebServices().Retorno.cStat,
                                    std::max(FCTe->WebServices().Enviar.cStat, doc.cStat()));
        if (status == 204) TabelaPrincipal.FieldByName("CTE_XML")->SetAsString(gerado);
        if (status == 206) TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(2);
    };
    // A refusal leaves nothing at the authority: the document kept before
    // the sending goes, and the row is the user's to correct.
    auto recusado = [&] {
        const int status = std::max(FCTe->WebServices().Retorno.cStat,
                                    std::max(FCTe->WebServices().Enviar.cStat, doc.cStat()));
        // Status 0 means that no answer is known, so it is not a refusal and the kept document
        // stays. So do 204 and the confirmed statuses, where the authority does hold a document.
        return status > 0 && status != 204 && !TREZoCTe::CstatConfirmada(status);
    };
    // The document the authority may keep is committed before it goes out.
    guardarEnvio(gerado);
    bool enviado = false;
    try {
        // The hook is optional, hence the test. An exception from it passes through the same
        // handlers as a failed sending.
        if (AntesDeEnviar) AntesDeEnviar();
        enviado = FCTe->WebServices().Envia(lote, true);
    } catch (const EREZoDFeExceptionTimeOut& e) {
        // Sent, its answer lost: the CT-e stays as it went out, not to be
        // edited, until the query tells what the authority holds.
        TabelaPrincipal.FieldByName("CTE_XML")->SetAsString(gerado);
        throw rtl::Exception(rtl::Format("O CT-e foi enviado à SEFAZ e a resposta não chegou (%s).\r\rO conhecimento "
                                         "fica gravado como enviado e não pode ser alterado: consulte a situação do "
                                         "CT-e.",
                                         {e.Message()}));
    } catch (...) {
        // The outcome goes to the row first, then the kept document is dropped if the authority
        // refused it, and the original exception continues to EmitirCTe, which saves the row.
        registrarFalha();
        if (recusado()) descartarEnvio();
        throw;
    }
    // A sending can also fail without an exception. It is treated in the same way, and the
    // component's message becomes the error the user sees.
    if (!enviado) {
        registrarFalha();
        if (recusado()) descartarEnvio();
        throw rtl::Exception(FCTe->WebServices().Enviar.Msg);
    }
    // The component's XML is preferred; the copy made before the sending is used when that one is
    // empty, so the column is filled in either case.
    TabelaPrincipal.FieldByName("CTE_XML")->SetAsString(doc.XMLOriginal().empty() ? gerado : doc.XMLOriginal());
    const cte::TCTe& c = doc.CTe();
    // Key, protocol and situation are written for a confirmed status only. With any other the row
    // has the XML but no key.
    if (TREZoCTe::CstatConfirmada(c.protCTe.cStat)) {
        // If the protocol brings no key, the document's own identifier is used, so CTE_CHAVE does
        // not depend on that part of the answer.
        TabelaPrincipal.FieldByName("CTE_CHAVE")->SetAsString(c.protCTe.chCTe.empty() ? doc.NumID() : c.protCTe.chCTe);
        TabelaPrincipal.FieldByName("CTE_PROTOCOLO_AUTORIZACAO")->SetAsString(c.protCTe.nProt);
        if (!c.protCTe.nProt.empty())
            TabelaPrincipal.FieldByName("CTE_DATAHORA_AUTORIZACAO")->SetAsDateTime(c.protCTe.dhRecbto);
        // Situation 0 is also what VerificarNFeEmOutroCTe searches for, so from here on this CT-e
        // counts when another one lists the same keys.
        TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(0);
    }
}

// Three starting points lead here. A row with XML but no key and a kept sending is only queried, a
// row without XML is built and sent, and a row that has both goes straight to printing.
void TDMConhecimento::EmitirCTe() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    if (modelo != "57" && modelo != "67") return;
    const bool semXML = TabelaPrincipal.FieldByName("CTE_XML")->IsNull() || texto(TabelaPrincipal, "CTE_XML").empty();
    if (!semXML && aparado(TabelaPrincipal, "CTE_CHAVE").empty() && !envioGuardado().empty()) {
        // Sent and its answer lost: the query settles it, nothing is sent.
        ConsultarSituacaoCTe();
        // The query left the key empty, so the matter is still open: nothing is printed and the
        // row stays as it is for a later query.
        if (aparado(TabelaPrincipal, "CTE_CHAVE").empty()) return;
    } else if (semXML) {
        // The document is kept on the stored row before it goes out.
        if (TabelaPrincipal.State() == db::TDataSetState::dsInsert && !Gravar()) return;
        if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
        // The error is held instead of being left to propagate, because the row must be saved
        // before the user sees it.
        std::exception_ptr erro;
        bool retomado = false;
        try {
            // A sending whose answer was lost is settled first: by the
            // authority's document, never a second one of its key.
            retomado = retomarEnvio();
            if (!retomado) {
                GerarCTe();
                TransmitirCTe();
            }
        } catch (...) {
            erro = std::current_exception();
        }
        // Saved whatever happened: the answer (or the 204/206 outcome) is
        // on the row.
        const bool gravado = retomado || Gravar();
        if (!retomado && erro && gravado &&
            std::max(FCTe->WebServices().Retorno.cStat, FCTe->WebServices().Enviar.cStat) == 204) {
            // The authority holds this CT-e from a sending whose answer was
            // lost: its protocol is asked for at once, and the CT-e it
            // authorised goes on as authorised.
            try {
                consultarSituacao(false);
            } catch (const std::exception& e) {
                // A failed query is logged and does not replace the first error, so the user is
                // still told about the duplicate.
                quarv::GravarLog("[E] CT-e: a consulta depois da duplicidade falhou: " + std::string(e.what()));
            }
            // A key on the row shows that the query found the CT-e, so the duplicate error is
            // dropped and the steps below run as after a normal authorisation.
            if (!aparado(TabelaPrincipal, "CTE_CHAVE").empty()) erro = nullptr;
        }
        if (erro) std::rethrow_exception(erro);
        // A row still being edited has not been stored, so its XML does not go to the integration
        // or out by e-mail.
        if (!gravado || db::InEditModes(TabelaPrincipal.State())) return;
        // The kept document is dropped once the protocol is on the saved row; until then it is
        // what allows a lost answer to be settled.
        if (!aparado(TabelaPrincipal, "CTE_PROTOCOLO_AUTORIZACAO").empty()) descartarEnvio();
        if (!TabelaPrincipal.FieldByName("CTE_XML")->IsNull())
            TIntegracaoSIEG::Enviar(texto(TabelaPrincipal, "CTE_XML"), modelo, aparado(TabelaPrincipal, "CTE_CHAVE"));
        const std::string emails = EmailsCTe();
        // The automatic e-mail needs all three: an address, an XML on the row and the setting
        // turned on.
        if (!emails.empty() && !SemXML() && LerConfiguracaoBool("cte.email.auto", false, true, FBancoDados))
            EnviarEmail(emails);
    }
    // Reached from each of the three starting points, so calling this method on a row that was
    // already issued simply prints it again.
    if (!SemXML()) ImprimirDACTEAutorizado();
}

}  // namespace quarv
