// Infisc: layouts 1.00 and 1.01 of its own, shaped like the NF-e (one
// "NFS-e" per note with its items, totals and instalments), and 2.01 and
// 2.03 on the ABRASF 2.0x base.
//
// The own layouts send batches ("envioLote"), query the batch, a range and
// one note by its key, and cancel by key; every request is its root element
// holding the issuer's CNPJ and the operation's values, escaped. A message
// of the service is an error, or an alert once the last batch query said
// the note was accepted ("100").
#include <array>
#include <charconv>
#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The provider's namespace (envelopes and messages of 1.00 and 1.01) and the
// ABRASF web-service namespace of 2.01 and 2.03.
constexpr std::string_view NameSpaceInfisc = "http://ws.pc.gif.com.br/";
// The 2.01 and 2.03 transports declare it as the envelope's default namespace. The 2.03 provider
// also sets it as the namespace of its messages.
constexpr std::string_view NameSpaceWsABRASF = "http://nfse.abrasf.org.br";

// Gives a text of exactly n characters: a longer one keeps its first n, a shorter one gets zeros
// on the left. "42" with n = 9 becomes "000000042", and "ABCD" with n = 3 becomes "ABC". The cut
// must come first, since n - t.size() is unsigned and would wrap to a huge count.
std::string Preencher(std::string t, size_t n) {
    if (t.size() > n) t.resize(n);
    return std::string(n - t.size(), '0') + t;
}

// Takes plain text, as the escaping happens here. Finished markup must be joined to a message
// directly, as MontarMensagemEmite does with the notes, or its tags would turn into text.
std::string CampoInfisc(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }

}  // namespace

// ---------------------------------------------------------------------------
// The "NFS-e" document

class TNFSeW_Infisc : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Infisc"; }
    // GerarXml calls this on each run, so the layout flag is set again every time. A derived
    // writer has to change Layout101 after calling this method, not before.
    void Configuracao() override {
        TNFSeWClass::Configuracao();
        Layout101 = false;
    }

    // Builds the whole document afresh: alerts and any earlier document are dropped first, so one
    // writer can be run again. It also writes into the note, setting InfID.ID here and refNF in
    // EscreverInfNFSe.
    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        TNo raiz = CriarElemento("NFS-e");
        n.InfID.ID = n.Numero;
        raiz->Adicionar(EscreverInfNFSe());
        DefinirDocumento(std::move(raiz));
        return true;
    }

protected:
    // Chooses between the two layouts in every Escrever... method: element names, which groups
    // exist and their order. The provider has its own Layout101() for the requests; the writer it
    // creates has to agree with it.
    bool Layout101 = false;

private:
    using TNo = xml::TXmlElementoPtr;
    // Totals of the items' tax base and ISS. EscreverInfNFSe clears them, EscreverDet adds to them
    // and EscreverTotal writes them, so those three steps depend on their order.
    rtl::Currency SomaBaseCalculo, SomaValorISS;

    // Required (ocorrencia 1) or optional (0) elements of the kinds the layout uses.
    TNo Texto(std::string_view nome, int min, int max, int ocorrencia, std::string_view valor) {
        return AdicionarCampo(fkStr, "", nome, min, max, ocorrencia, valor, "");
    }
    // Two overloads keep rates apart from money: this one takes a double, the next an
    // rtl::Currency, so an amount reaches AdicionarCampo without passing through floating point.
    TNo Valor(std::string_view nome, int ocorrencia, double valor, TTipoCampoNFSe tipo = fkDe2, int max = 15) {
        return AdicionarCampo(tipo, "", nome, 1, max, ocorrencia, valor, "");
    }
    TNo Valor(std::string_view nome, int ocorrencia, rtl::Currency valor, TTipoCampoNFSe tipo = fkDe2, int max = 15) {
        return AdicionarCampo(tipo, "", nome, 1, max, ocorrencia, valor, "");
    }
    // Integers have no ocorrencia parameter, as this layout writes each of them as a required
    // element.
    TNo Inteiro(std::string_view nome, int min, int max, double valor) {
        return AdicionarCampo(fkInt, "", nome, min, max, 1, valor, "");
    }
    // Exactly 999 occurrences pass and 1000 raise the alert. It only records the alert; the groups
    // have been or will be written all the same.
    void Alerta999(std::string_view elemento, int quantidade) {
        if (quantidade > 999)
            AdicionarAlerta("#54", elemento, "", "Número de ocorrências maior que o máximo permitido - Máximo 999");
    }

    // Joins state code, CNPJ, model, series, number and numeric code into the note's reference.
    // With a two-digit state code and a two-character model the length is 2 + 14 + 2 + 3 + 9 + 9 =
    // 39, the maximum EscreverId gives to refNF. The CNPJ is reduced to digits, and the other
    // padded parts are trimmed before the zeros are added.
    std::string RefNF() const {
        const TNFSe& n = *FNFSe;
        return std::to_string(UFParaCodigoUF(n.Prestador.Endereco.UF)) +
               Preencher(rtl::SomenteNumeros(rtl::Trim(n.Prestador.IdentificacaoPrestador.CpfCnpj)), 14) +
               n.ModeloNFSe + Preencher(rtl::UpperCase(std::string(rtl::Trim(n.SeriePrestacao))), 3) +
               Preencher(std::string(rtl::Trim(n.Numero)), 9) + Preencher(std::to_string(n.cNFSe), 9);
    }

    // Reduces the regimes to three codes. No regime, actual profit and presumed profit all give
    // "3", so the reader cannot tell them apart afterwards and returns retLucroReal for each. A
    // regime not listed here is written as "1".
    std::string RegimeTrib() const {
        switch (FNFSe->RegimeEspecialTributacao) {
            case retSimplesNacional: return "1";
            case retMicroempresarioEmpresaPP: return "2";
            case retNenhum:
            case retLucroReal:
            case retLucroPresumido: return "3";
            default: return "1";
        }
    }

    // Adds the groups one after another, and the order of the calls is the order of the elements
    // in the document. A new group must therefore be placed where the layout expects it, not just
    // appended.
    TNo EscreverInfNFSe() {
        TNFSe& n = *FNFSe;
        TNo e = CriarElemento("infNFSe");
        e->SetAtributo("versao", FProvedor->ConfigWebServices().VersaoDados);
        // Must be set before EscreverId, which writes n.refNF into the "Id" group.
        n.refNF = RefNF();
        e->Adicionar(EscreverId());
        e->Adicionar(EscreverPrestador());
        e->Adicionar(EscreverTomador());
        // The address decides for the building work, and the document number for the carrier
        // below. Without it the whole group is left out, even if other fields of it are filled.
        if (!n.ConstrucaoCivil.Endereco.Endereco.empty()) e->Adicionar(EscreverObra());
        if (!n.Transportadora.xCpfCnpjTrans.empty()) e->Adicionar(EscreverTransportadora());
        // Cleared before the item loop, or a second GerarXml on the same writer would add its
        // items to the sums of the first.
        SomaBaseCalculo = SomaValorISS = rtl::Currency();
        const TItemServicoCollection& itens = n.Servico.ItemServico;
        for (int i = 0; i < itens.Count(); ++i) e->Adicionar(EscreverDet(itens[i], i));
        Alerta999("det", itens.Count());
        // Expenses exist only in layout 1.01. A 1.00 note with expenses is written without them
        // and without an alert.
        if (Layout101 && n.Despesa.Count() > 0) e->Adicionar(EscreverDespesas());
        e->Adicionar(EscreverTotal());
        if (n.CondicaoPagamento.Parcelas.Count() > 0) e->Adicionar(EscreverParcelas());
        if (!Layout101) {
            if (!rtl::Trim(n.OutrasInformacoes).empty()) {
                TNo o = CriarElemento("Observacoes");
                o->Adicionar(Texto("xinf", 1, 100, 1, n.OutrasInformacoes.substr(0, 100)));
                e->Adicionar(std::move(o));
            }
        } else {
            // Layout 1.01 puts the city of incidence here as its number, in front of the free
            // text. The reader does not use this element; it takes the city from the items'
            // localTributacao.
            e->Adicionar(Texto("infAdicLT", 1, 100, 1, std::to_string(n.Servico.MunicipioIncidencia)));
            const std::string& t = n.OutrasInformacoes;
            for (size_t i = 0; i < t.size(); i += 250) e->Adicionar(Texto("infAdic", 1, 100, 1, t.substr(i, 250)));
        }
        return e;
    }

    // Identifies the note. The numeric code cNFS-e and the number nNFS-e are separate values: the
    // reader makes the verification code from the first, and LerNotas finds the loaded note by the
    // second.
    TNo EscreverId() {
        const TNFSe& n = *FNFSe;
        TNo e = CriarElemento("Id");
        e->Adicionar(Inteiro("cNFS-e", 1, 9, n.cNFSe));
        if (!Layout101) e->Adicionar(Texto("natOp", 1, 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
        e->Adicionar(Texto("mod", 1, 2, 1, n.ModeloNFSe));
        e->Adicionar(Texto("serie", 1, 2, 1, n.SeriePrestacao));
        e->Adicionar(Texto("nNFS-e", 1, 9, 1, n.Numero));
        e->Adicionar(Texto("dEmi", 1, 10, 1, rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissao)));
        // Only hours and minutes are sent, so the seconds of DataEmissao are lost: 14:30:45 is
        // written as "14:30" and read back as 14:30:00.
        e->Adicionar(Texto("hEmi", 1, 10, 1, rtl::FormatDateTime("hh:nn", n.DataEmissao)));
        e->Adicionar(Texto("tpNF", 1, 1, 1, "1"));
        if (!Layout101) e->Adicionar(Texto("cMunFG", 1, 7, 1, n.Servico.CodigoMunicipio));
        e->Adicionar(Texto("refNF", 1, 39, 1, n.refNF));
        // Contingency is the one emission type marked "C"; every other type counts as normal.
        e->Adicionar(Texto("tpEmis", 1, 1, 1, n.TipoEmissao == teContigenciaNFSe ? "C" : "N"));
        if (!Layout101) {
            e->Adicionar(Texto("anulada", 1, 1, 1, "N"));
        } else {
            // In layout 1.01 the mark follows the status of the RPS, whereas 1.00 has a constant
            // "N" in "anulada".
            e->Adicionar(Texto("cancelada", 1, 1, 1, n.StatusRps == srCancelado ? "S" : "N"));
            e->Adicionar(Texto("canhoto", 1, 1, 1, std::to_string(static_cast<int>(n.Canhoto))));
            e->Adicionar(Texto("ambienteEmi", 1, 1, 1, n.Producao == snSim ? "1" : "2"));
            e->Adicionar(Texto("formaEmi", 1, 1, 1, "2"));
            e->Adicionar(Texto("empreitadaGlobal", 1, 1, 1, n.EmpreitadaGlobal == EgConstrucaoCivil ? "1" : "2"));
        }
        return e;
    }

    // The issuer's group is named "prest" in 1.01 and "emit" in 1.00, and LerXml accepts either.
    // Telephone and e-mail belong to this group and not to the inner "end", which is why
    // LerPrestador reads them again after the address.
    TNo EscreverPrestador() {
        const TDadosPrestador& p = FNFSe->Prestador;
        TNo e = CriarElemento(Layout101 ? "prest" : "emit");
        e->Adicionar(Texto("CNPJ", 1, 14, 1, p.IdentificacaoPrestador.CpfCnpj));
        e->Adicionar(Texto("xNome", 1, 100, 1, p.RazaoSocial));
        e->Adicionar(Texto("xFant", 1, 60, 0, p.NomeFantasia));
        e->Adicionar(Texto("IM", 1, 15, 1, p.IdentificacaoPrestador.InscricaoMunicipal));
        if (Layout101) {
            e->Adicionar(Texto("xEmail", 1, 50, 0, p.Contato.Email));
            e->Adicionar(Texto("xSite", 1, 50, 0, p.Contato.xSite));
        }
        const TEndereco& a = p.Endereco;
        TNo end = CriarElemento("end");
        end->Adicionar(Texto("xLgr", 1, 100, 1, a.Endereco));
        end->Adicionar(Texto("nro", 1, 15, 1, a.Numero));
        end->Adicionar(Texto("xCpl", 1, 100, 0, a.Complemento));
        end->Adicionar(Texto("xBairro", 1, 100, 1, a.Bairro));
        end->Adicionar(Texto("cMun", 1, 7, 1, a.CodigoMunicipio));
        end->Adicionar(Texto("xMun", 1, 60, 1, a.xMunicipio));
        end->Adicionar(Texto("UF", 1, 2, 1, a.UF));
        end->Adicionar(Texto("CEP", 1, 8, 1, a.CEP));
        end->Adicionar(Inteiro("cPais", 1, 10, a.CodigoPais));
        end->Adicionar(Texto("xPais", 1, 100, 1, a.xPais));
        e->Adicionar(std::move(end));
        e->Adicionar(Texto("fone", 1, 100, 1, p.Contato.Telefone));
        e->Adicionar(Texto("IE", 1, 15, 0, p.IdentificacaoPrestador.InscricaoEstadual));
        e->Adicionar(Texto("regimeTrib", 1, 1, 1, RegimeTrib()));
        return e;
    }

    // Writes the service taker. Apart from the document and "Praca", its elements are optional, so
    // a taker with little data still gives a group.
    TNo EscreverTomador() {
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        TNo e = CriarElemento("TomS");
        const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
        // The length alone decides: 11 characters are a CPF, anything else, an empty text
        // included, goes out as CNPJ. The document must therefore come as bare digits, because
        // punctuation counts in the length and a CPF written with dots and a dash has 14
        // characters.
        e->Adicionar(doc.size() == 11 ? Texto("CPF", 1, 11, 1, doc) : Texto("CNPJ", 1, 14, 1, doc));
        e->Adicionar(Texto("xNome", 1, 100, 0, t.RazaoSocial));
        // Without a street the whole address is skipped. ConferirCamposDoMembro uses the same
        // test, so the taker's city is demanded exactly when this group is written.
        if (!t.Endereco.Endereco.empty()) {
            const TEndereco& a = t.Endereco;
            TNo end = CriarElemento("ender");
            end->Adicionar(Texto("xLgr", 1, 100, 0, a.Endereco));
            end->Adicionar(Texto("nro", 1, 15, 0, a.Numero));
            end->Adicionar(Texto("xCpl", 1, 100, 0, a.Complemento));
            end->Adicionar(Texto("xBairro", 1, 100, 0, a.Bairro));
            end->Adicionar(Texto("cMun", 1, 7, 0, a.CodigoMunicipio));
            end->Adicionar(Texto("xMun", 1, 60, 0, a.xMunicipio));
            end->Adicionar(Texto("UF", 1, 2, 0, a.UF));
            end->Adicionar(Texto("CEP", 1, 8, 0, a.CEP));
            // Country code and name are constants here, whatever the taker's address holds; the
            // provider's address above takes them from the note.
            end->Adicionar(Texto("cPais", 1, 10, 0, "1058"));
            end->Adicionar(Texto("xPais", 1, 100, 0, "Brasil"));
            e->Adicionar(std::move(end));
        }
        e->Adicionar(Texto("xEmail", 1, 100, 0, t.Contato.Email));
        e->Adicionar(Texto("IE", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual));
        e->Adicionar(Texto("IM", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal));
        e->Adicionar(Texto("fone", 1, 100, 0, t.Contato.Telefone));
        // Only layout 1.00 names the place, as city and state joined by a dash, for example
        // "Caxias do Sul-RS". A zero city code means that none was given, and the element is left
        // out.
        if (!Layout101 && n.Servico.MunicipioIncidencia != 0) {
            std::string uf, nome;
            ObterNomeMunicipio(n.Servico.MunicipioIncidencia, uf, nome);
            e->Adicionar(Texto("Praca", 1, 60, 1, nome + "-" + uf));
        }
        return e;
    }

    // Called only when the work has an address. The address fields are required, while the four
    // registrations at the end (ART, CEI, project, property) are optional.
    TNo EscreverObra() {
        const TDadosConstrucaoCivil& c = FNFSe->ConstrucaoCivil;
        const TEndereco& a = c.Endereco;
        TNo e = CriarElemento("dadosDaObra");
        e->Adicionar(Texto("xLogObra", 1, 100, 1, a.Endereco));
        e->Adicionar(Texto("xComplObra", 1, 100, 1, a.Complemento));
        e->Adicionar(Texto("vNumeroObra", 1, 6, 1, a.Numero));
        e->Adicionar(Texto("xBairroObra", 1, 100, 1, a.Bairro));
        e->Adicionar(Texto("xCepObra", 1, 8, 1, a.CEP));
        e->Adicionar(Texto("cCidadeObra", 1, 7, 1, a.CodigoMunicipio));
        e->Adicionar(Texto("xCidadeObra", 1, 60, 1, a.xMunicipio));
        e->Adicionar(Texto("xUfObra", 1, 2, 1, a.UF));
        e->Adicionar(Inteiro("cPaisObra", 1, 10, a.CodigoPais));
        e->Adicionar(Texto("xPaisObra", 1, 100, 1, a.xPais));
        e->Adicionar(Texto("numeroArt", 1, 12, 0, c.Art));
        e->Adicionar(Texto("numeroCei", 1, 12, 0, c.NumeroCei));
        e->Adicionar(Texto("numeroProj", 1, 15, 0, c.NumeroProj));
        e->Adicionar(Texto("numeroMatri", 1, 15, 0, c.NumeroMatricula));
        return e;
    }

    // Called only when the carrier has a document number, and then all of its fields are required.
    TNo EscreverTransportadora() {
        const TDadosTransportadora& t = FNFSe->Transportadora;
        TNo e = CriarElemento("transportadora");
        e->Adicionar(Texto("xNomeTrans", 1, 100, 1, t.xNomeTrans));
        e->Adicionar(Texto("xCpfCnpjTrans", 1, 14, 1, t.xCpfCnpjTrans));
        e->Adicionar(Texto("xInscEstTrans", 1, 15, 1, t.xInscEstTrans));
        e->Adicionar(Texto("xPlacaTrans", 1, 7, 1, t.xPlacaTrans));
        e->Adicionar(Texto("xEndTrans", 1, 100, 1, t.xEndTrans));
        e->Adicionar(Inteiro("cMunTrans", 1, 7, t.cMunTrans));
        e->Adicionar(Texto("xMunTrans", 1, 60, 1, t.xMunTrans));
        e->Adicionar(Texto("xUfTrans", 1, 2, 1, t.xUfTrans));
        e->Adicionar(Inteiro("cPaisTrans", 1, 4, t.cPaisTrans));
        e->Adicionar(Texto("xPaisTrans", 1, 100, 1, t.xPaisTrans));
        // Just two freight types exist in this element: tf0 gives 0 and any other value gives 1.
        // LerTransportadora makes the opposite choice, reading "1" as tf1 and all else as tf0.
        e->Adicionar(Inteiro("vTipoFreteTrans", 1, 1, t.vTipoFreteTrans == tf0 ? 0 : 1));
        return e;
    }

    // Writes one item and adds its base and ISS to the running sums. It has to be called once per
    // item and before EscreverTotal; a second call for the same item would double its share of the
    // total.
    TNo EscreverDet(const TItemServicoCollectionItem& i, int indice) {
        const TNFSe& n = *FNFSe;
        const bool simples = n.RegimeEspecialTributacao == retSimplesNacional || n.OptanteSimplesNacional == snSim;
        // For a company in Simples Nacional, told by the regime or by the opt-in flag, base, rate
        // and ISS are required elements; for the others they are optional. Either sign alone is
        // enough.
        const int iss = simples ? 1 : 0;
        TNo det = CriarElemento("det");
        det->Adicionar(Texto("nItem", 1, 2, 1, std::to_string(indice + 1)));
        TNo s = CriarElemento("serv");
        s->Adicionar(Texto("cServ", 1, 2, 1, i.CodigoServicoMunicipal));
        if (Layout101) s->Adicionar(Texto("cLCServ", 1, 2, 1, i.CodLCServ));
        // The service list code has no element of its own here, so it is added to the description.
        // "Consulting" with code 17.01 becomes "Consulting (Class.: 17.01)"; without a code the
        // description goes out alone.
        s->Adicionar(Texto("xServ", 1, 12, 1,
                           i.ItemListaServico.empty() ? i.Descricao
                                                      : i.Descricao + " (Class.: " + i.ItemListaServico + ")"));
        if (Layout101) {
            s->Adicionar(Texto("localTributacao", 1, 4, 1, std::to_string(n.Servico.MunicipioIncidencia)));
            s->Adicionar(Texto("localVerifResServ", 1, 4, 1, "1"));
        }
        s->Adicionar(Texto("uTrib", 1, 6, 1, i.Unidade));
        s->Adicionar(Valor("qTrib", 1, i.Quantidade));
        // The unit price is the one amount whose number format depends on the layout, fkDe4 in
        // 1.01 and fkDe3 in 1.00.
        s->Adicionar(Valor("vUnit", 1, i.ValorUnitario, Layout101 ? fkDe4 : fkDe3));
        s->Adicionar(Valor("vServ", 0, i.ValorTotal));
        s->Adicionar(Valor("vDesc", 0, i.DescontoIncondicionado));
        if (Layout101) s->Adicionar(Valor("vDed", 0, i.ValorDeducoes));
        // An item with ISS by substitution has no vBCISS. In layout 1.01 its base appears as vBCST
        // in the "ISSST" group below, which is where LerDet looks for it.
        if (i.ValorISSST == rtl::Currency(0)) s->Adicionar(Valor("vBCISS", iss, i.BaseCalculo));
        s->Adicionar(Valor("pISS", iss, i.Aliquota));
        s->Adicionar(Valor("vISS", iss, i.ValorISS));
        s->Adicionar(Valor("pRed", 0, i.AliqReducao));
        s->Adicionar(Valor("vRed", 0, i.ValorReducao));
        const rtl::Currency zero(0);
        // INSS is kept out of the table below because its value has the same element name in both
        // layouts; only the base and the rate are special to 1.01.
        if (i.ValorINSS > zero) {
            if (Layout101) {
                s->Adicionar(Valor("vBCINSS", 1, i.ValorBCINSS));
                s->Adicionar(Valor("pRetINSS", 1, i.AliquotaINSS));
            }
            s->Adicionar(Valor("vRetINSS", 1, i.ValorINSS));
        }
        // The federal withholdings: base, rate and value in 1.01; a description and the value in 1.00.
        struct TRetencao {
            const char* Base;
            const char* Aliquota;
            const char* Valor;
            // This name and the next two serve layout 1.00 and the three above serve 1.01, so one
            // row describes a tax for both.
            const char* Descricao;
            const char* Texto;
            const char* Valor100;
            rtl::Currency B;
            double A;
            rtl::Currency V;
        };
        // The row order is the order in which 1.01 writes the taxes. The 1.00 branch picks rows by
        // index, so moving or inserting a row means changing its list {0, 3, 1, 2} as well.
        const std::array<TRetencao, 4> retencoes{{
            {"vBCRetIR", "pRetIR", "vRetIR", "xRetIRF", "Retenção IRRF", "vRetIRF", i.ValorBCRetIRRF, i.AliquotaRetIRRF,
             i.ValorIRRF},
            {"vBCCOFINS", "pRetCOFINS", "vRetCOFINS", "xRetLei10833-COFINS", "Retenção COFINS", "vRetLei10833-COFINS",
             i.ValorBCCOFINS, i.AliquotaCOFINS, i.ValorCOFINS},
            {"vBCCSLL", "pRetCSLL", "vRetCSLL", "xRetLei10833-CSLL", "Retenção CSLL", "vRetLei10833-CSLL", i.ValorBCCSLL,
             i.AliquotaCSLL, i.ValorCSLL},
            {"vBCPISPASEP", "pRetPISPASEP", "vRetPISPASEP", "xRetLei10833-PIS-PASEP", "Retenção PIS",
             "vRetLei10833-PIS-PASEP", i.ValorBCPIS, i.AliquotaPIS, i.ValorPIS},
        }};
        if (Layout101) {
            // A tax that was not withheld gives no elements at all. One that was gives base, rate
            // and value together, the first two even when they are zero.
            for (const TRetencao& r : retencoes)
                if (r.V > zero) {
                    s->Adicionar(Valor(r.Base, 1, r.B));
                    s->Adicionar(Valor(r.Aliquota, 1, r.A));
                    s->Adicionar(Valor(r.Valor, 1, r.V));
                }
        } else {
            // IRRF, then PIS, COFINS and CSLL.
            for (int k : {0, 3, 1, 2}) {
                // The index walks the table as 0, 3, 1, 2, which puts PIS, the last row, right
                // after the income tax.
                const TRetencao& r = retencoes[static_cast<size_t>(k)];
                if (r.V > zero) {
                    s->Adicionar(Texto(r.Descricao, 1, 100, 1, r.Texto));
                    s->Adicionar(Valor(r.Valor100, 1, r.V));
                }
            }
        }
        s->Adicionar(Valor("totalAproxTribServ", 1, i.totalAproxTribServ));
        // Every item is added, those with ISS by substitution included, although their vBCISS was
        // left out above.
        SomaBaseCalculo += i.BaseCalculo;
        SomaValorISS += i.ValorISS;
        det->Adicionar(std::move(s));
        // The substitution group is a sibling of "serv" inside "det", not a part of it. LerDet
        // relies on this and looks for it under the item.
        if (i.ValorISSST > zero) {
            TNo st = CriarElemento("ISSST");
            if (Layout101) {
                st->Adicionar(Valor("vRedBCST", 1, 0.0));
                st->Adicionar(Valor("vBCST", 0, i.BaseCalculo));
                st->Adicionar(Valor("pISSST", 0, i.AliquotaISSST, fkDe2, 5));
            }
            st->Adicionar(Valor("vISSST", 0, i.ValorISSST));
            det->Adicionar(std::move(st));
        }
        return det;
    }

    // Only layout 1.01 reaches this method, and only when there is at least one expense.
    TNo EscreverDespesas() {
        TNo e = CriarElemento("despesas");
        const TDespesaCollection& d = FNFSe->Despesa;
        for (const TDespesaCollectionItem& x : d) {
            TNo g = CriarElemento("despesa");
            g->Adicionar(Texto("nItemDesp", 1, 100, 1, x.nItemDesp));
            g->Adicionar(Texto("xDesp", 1, 100, 1, x.xDesp));
            g->Adicionar(AdicionarCampo(fkDat, "", "dDesp", 1, 15, 1, x.dDesp, ""));
            g->Adicionar(Valor("vDesp", 1, x.vDesp));
            e->Adicionar(std::move(g));
        }
        Alerta999("despesa", d.Count());
        return e;
    }

    // Writes the note's totals. Most amounts are taken from Valores as the caller filled them and
    // are not checked against the items; the exception is the ISS of a note without retention,
    // which uses the sums made by EscreverDet.
    TNo EscreverTotal() {
        const TValores& v = FNFSe->Servico.Valores;
        TNo e = CriarElemento("total");
        if (!Layout101) e->Adicionar(Valor("vReemb", 1, 0.0));
        e->Adicionar(Valor("vServ", 0, v.ValorServicos));
        e->Adicionar(Valor("vDesc", 0, v.DescontoIncondicionado));
        if (!Layout101) e->Adicionar(Valor("vOutro", 0, v.ValorOutros));
        // The gross total repeats the value of the services. The unconditional discount is not
        // taken off here; it counts only in what the caller put into ValorLiquidoNfse.
        e->Adicionar(Valor("vtNF", 1, v.ValorServicos));
        e->Adicionar(Valor("vtLiq", 1, v.ValorLiquidoNfse));
        if (!Layout101) e->Adicionar(Valor("totalAproxTrib", 0, v.totalAproxTrib));
        const rtl::Currency zero(0);
        // The sum decides whether the group exists, so a note without federal withholding has no
        // empty "Ret". Inside it each tax is tested again: with 15.00 of income tax and nothing
        // else, only vRetIR is written.
        if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > zero) {
            TNo r = CriarElemento("Ret");
            const std::array<std::tuple<const char*, const char*, const char*, rtl::Currency>, 5> ret{{
                {"xRetIRF", "Retenção IRRF", "vRetIR", v.ValorIr},
                {"xRetLei10833-PIS-PASEP", "Retenção PIS", "vRetPISPASEP", v.ValorPis},
                {"xRetLei10833-COFINS", "Retenção COFINS", "vRetCOFINS", v.ValorCofins},
                {"xRetLei10833-CSLL", "Retenção CSLL", "vRetCSLL", v.ValorCsll},
                {"xRetINSS", "Retenção INSS", "vRetINSS", v.ValorInss},
            }};
            for (const auto& [descricao, texto, nome, valor] : ret) {
                if (!(valor > zero)) continue;
                // The descriptions belong to layout 1.00. The value elements have the same names
                // in both layouts here, unlike those of the items, which lets LerTotal read them
                // without knowing the layout.
                if (!Layout101) r->Adicionar(Texto(descricao, 1, 100, 1, texto));
                r->Adicionar(Valor(nome, 1, valor));
            }
            e->Adicionar(std::move(r));
        }
        // The invoices' net total repeats vtLiq; the instalments themselves are not added up to
        // check it.
        if (Layout101) e->Adicionar(Valor("vtLiqFaturas", 0, v.ValorLiquidoNfse));
        TNo iss = CriarElemento("ISS");
        // The two cases draw on different sources: ISS not withheld uses the sums of the items,
        // and withheld ISS uses the note's own service value and withheld amount. With any other
        // setting the "ISS" group is still added, but empty.
        if (v.IssRetido == stNormal) {
            iss->Adicionar(Valor("vBCISS", 0, SomaBaseCalculo));
            iss->Adicionar(Valor("vISS", 0, SomaValorISS));
        } else if (v.IssRetido == stRetencao) {
            iss->Adicionar(Valor("vBCSTISS", 0, v.ValorServicos));
            iss->Adicionar(Valor("vSTISS", 0, v.ValorIssRetido));
        }
        e->Adicionar(std::move(iss));
        return e;
    }

    // The same instalments under two sets of names, "faturas" with "fat" in 1.01 and "cobr" with
    // "dup" in 1.00. The caller skips the group when there are none.
    TNo EscreverParcelas() {
        const TParcelasCollection& p = FNFSe->CondicaoPagamento.Parcelas;
        TNo e = CriarElemento(Layout101 ? "faturas" : "cobr");
        for (int i = 0; i < p.Count(); ++i) {
            const TParcelasCollectionItem& x = p[i];
            TNo g = CriarElemento(Layout101 ? "fat" : "dup");
            // In 1.01 the position, counted from 1, stands beside the instalment's own number; the
            // two need not be equal.
            if (Layout101) g->Adicionar(Texto("nItem", 1, 9, 1, std::to_string(i + 1)));
            g->Adicionar(Texto(Layout101 ? "nFat" : "nDup", 1, 9, 1, x.Parcela));
            g->Adicionar(AdicionarCampo(fkDat, "", "dVenc", 1, 10, 1, x.DataVencimento, ""));
            g->Adicionar(Valor(Layout101 ? "vFat" : "vDup", 1, x.Valor));
            if (!Layout101) g->Adicionar(Texto("bBol", 1, 1, 1, "2"));
            e->Adicionar(std::move(g));
        }
        Alerta999(Layout101 ? "fat" : "dup", p.Count());
        return e;
    }
};

// Layout 1.01 is the same writer with one flag changed, so a change in the base class affects both
// layouts unless it is placed under Layout101.
class TNFSeW_Infisc101 : public TNFSeW_Infisc {
public:
    using TNFSeW_Infisc::TNFSeW_Infisc;
    std::string NomeClasse() const override { return "TNFSeW_Infisc101"; }
    void Configuracao() override {
        TNFSeW_Infisc::Configuracao();
        // Has to follow the base call, which sets the flag to false.
        Layout101 = true;
    }
};

// ---------------------------------------------------------------------------
// Reading an "NFS-e"

class TNFSeR_Infisc : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Infisc"; }

    // Reads both layouts without being told which one it has, by trying the element names of each.
    // The order of the calls matters: LerTotal may replace the city of incidence that LerDet sets,
    // and it takes the new one from the address read by LerTomador.
    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        // The kind is decided by searching the raw text, not the parsed tree. What TNFSeW_Infisc
        // writes has an "NFS-e" root and is therefore read back as an NFS-e.
        FNFSe->tpXML = tpXML = Arquivo.find("NFS-e") != std::string::npos ? txmlNFSe : txmlRPS;
        const TNo raiz = d.Root();
        // The note may lie inside a wrapper element or be the root itself. In the first case
        // infNFSe is found through "NFS-e", in the second directly under the root. If neither path
        // finds it, the method returns true with only tpXML set.
        TNo inf = raiz.Child("NFS-e");
        if (!inf.IsNull()) inf = inf.Child("infNFSe");
        if (inf.IsNull()) inf = raiz.Child("infNFSe");
        if (inf.IsNull()) return true;
        LerId(inf.Child("Id"));
        TNo p = inf.Child("emit");
        if (p.IsNull()) p = inf.Child("prest");
        LerPrestador(p);
        LerTomador(inf.Child("TomS"));
        LerObra(inf.Child("dadosDaObra"));
        LerDet(inf);
        LerTotal(inf.Child("total"));
        for (const TNo& x : inf.Children("despesas")) {
            TDespesaCollectionItem& d2 = FNFSe->Despesa.New();
            d2.nItemDesp = Texto(x, "nItemDesp");
            d2.xDesp = Texto(x, "xDesp");
            d2.dDesp = Data(x, "dDesp");
            d2.vDesp = Moeda(x, "vDesp");
        }
        LerTransportadora(inf.Child("transportadora"));
        if (const TNo f = inf.Child("faturas"); !f.IsNull())
            for (const TNo& x : f.Children("fat")) {
                TParcelasCollectionItem& p2 = FNFSe->CondicaoPagamento.Parcelas.New();
                p2.Parcela = Texto(x, "nFat");
                p2.DataVencimento = Data(x, "dVenc");
                p2.Valor = Moeda(x, "vFat");
            }
        std::string adic;
        // Layout 1.01 cuts the free text into pieces of 250, so they are joined again without any
        // separator; a space or line break added here would fall inside words.
        for (const TNo& x : inf.Children("infAdic")) adic += x.Text();
        FNFSe->OutrasInformacoes = RestaurarQuebras(adic);
        ObterLink();
        return true;
    }

private:
    using TNo = xml::TXmlNode;

    // Strict conversion: the whole text must be a number that fits an int, otherwise the result is
    // 0. "07" gives 7, while "", "7a" and " 7" give 0. Callers cannot tell a real zero from a
    // failure by the result alone.
    static int Numero(const std::string& t) {
        int n = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        return ec == std::errc() && p == t.data() + t.size() ? n : 0;
    }

    // Fills the identification. Several fields have only two outcomes, so an absent element takes
    // the second: without "cancelada" the note is normal, and without "ambienteEmi" Producao
    // becomes snNao.
    void LerId(const TNo& e) {
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        bool ok = false;
        n.cNFSe = Inteiro(e, "cNFS-e");
        // The layout's numeric code serves as the verification code, and the note's ID is derived
        // from it. The writer works differently and uses the note's number as the ID.
        n.CodigoVerificacao = std::to_string(n.cNFSe);
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(e, "natOp"));
        n.SeriePrestacao = Texto(e, "serie");
        n.Numero = Texto(e, "nNFS-e");
        n.Competencia = Data(e, "dEmi");
        n.refNF = Texto(e, "refNF");
        n.InfID.ID = rtl::SomenteNumeros(n.CodigoVerificacao);
        const std::string h = Texto(e, "hEmi");
        // Stays at midnight unless the text gives a time. The parts are taken by position, so
        // "14:30" yields 14 from the first two characters and 30 from the fourth and fifth; a text
        // shorter than five characters has no minutes.
        rtl::TDateTime hora = 0;
        rtl::TryEncodeTime(h.size() >= 2 ? Numero(h.substr(0, 2)) : 0, h.size() >= 5 ? Numero(h.substr(3, 2)) : 0, 0, 0,
                           hora);
        // A TDateTime keeps the day in its whole part and the time in its fraction. Dropping any
        // fraction of the date first keeps the time from being added twice.
        n.DataEmissao = std::trunc(n.Competencia) + hora;
        n.Servico.CodigoMunicipio = Texto(e, "cMunFG");
        n.ModeloNFSe = Texto(e, "mod");
        n.SituacaoNfse = Texto(e, "cancelada") == "S" ? snCancelado : snNormal;
        n.MotivoCancelamento = Texto(e, "motCanc");
        n.Producao = Texto(e, "ambienteEmi") == "1" ? snSim : snNao;
        n.EmpreitadaGlobal = Texto(e, "empreitadaGlobal") == "1" ? EgConstrucaoCivil : EgOutros;
    }

    // Shared by provider and taker. It also fills telephone and e-mail from inside the address,
    // which both callers then replace with the values of their own group. A null element leaves
    // address and contact as they were.
    void LerEndereco(const TNo& e, TEndereco& a, TContato& c) {
        if (e.IsNull()) return;
        a.Endereco = Texto(e, "xLgr");
        a.Numero = Texto(e, "nro");
        a.Complemento = Texto(e, "xCpl");
        a.Bairro = Texto(e, "xBairro");
        a.CodigoMunicipio = Texto(e, "cMun");
        a.xMunicipio = Texto(e, "xMun");
        a.UF = Texto(e, "UF");
        a.CEP = Texto(e, "CEP");
        // When the document gives only the city's code, its name is looked up. The state is filled
        // from the same lookup only if it is empty too, so a state present in the document is
        // kept.
        if (a.xMunicipio.empty()) {
            std::string uf, nome;
            ObterNomeMunicipio(Numero(a.CodigoMunicipio), uf, nome);
            a.xMunicipio = nome;
            if (a.UF.empty()) a.UF = uf;
        }
        a.CodigoPais = Inteiro(e, "cPais");
        a.xPais = Texto(e, "xPais");
        c.Telefone = Texto(e, "fone");
        c.Email = Texto(e, "xEmail");
    }

    void LerPrestador(const TNo& e) {
        if (e.IsNull()) return;
        TDadosPrestador& p = FNFSe->Prestador;
        p.RazaoSocial = Texto(e, "xNome");
        p.NomeFantasia = Texto(e, "xFant");
        p.IdentificacaoPrestador.CpfCnpj = Texto(e, "CNPJ");
        p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "IM");
        p.IdentificacaoPrestador.InscricaoEstadual = Texto(e, "IE");
        LerEndereco(e.Child("end"), p.Endereco, p.Contato);
        const std::string r = Texto(e, "regimeTrib");
        const int v = Numero(r);
        // Read after LerEndereco on purpose: the writer puts telephone and e-mail beside the
        // address and not in it, and in the opposite order the values from inside the address
        // would win.
        p.Contato.Telefone = Texto(e, "fone");
        p.Contato.Email = Texto(e, "xEmail");
        p.Contato.xSite = Texto(e, "xSite");
        // The number is used just to spot text that is not one. Empty, "1" and unreadable text
        // such as "x" give Simples Nacional, "2" gives the micro company, and the rest, "0" and
        // "3" included, gives actual profit.
        FNFSe->RegimeEspecialTributacao = r == "1" || r.empty() || (v == 0 && r != "0") ? retSimplesNacional
                                          : r == "2"                                   ? retMicroempresarioEmpresaPP
                                                                                       : retLucroReal;
    }

    void LerTomador(const TNo& e) {
        if (e.IsNull()) return;
        TDadosTomador& t = FNFSe->Tomador;
        t.RazaoSocial = Texto(e, "xNome");
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "CNPJ");
        // CNPJ is tried first and CPF only when that is empty, as the document holds one or the
        // other.
        if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(e, "CPF");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "IM");
        t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "IE");
        LerEndereco(e.Child("ender"), t.Endereco, t.Contato);
        t.Contato.Telefone = Texto(e, "fone");
        t.Contato.Email = Texto(e, "xEmail");
    }

    void LerObra(const TNo& e) {
        if (e.IsNull()) return;
        TDadosConstrucaoCivil& c = FNFSe->ConstrucaoCivil;
        TEndereco& a = c.Endereco;
        a.Endereco = Texto(e, "xLogObra");
        a.Complemento = Texto(e, "xComplObra");
        a.Numero = Texto(e, "vNumeroObra");
        a.Bairro = Texto(e, "xBairroObra");
        a.CEP = Texto(e, "xCepObra");
        a.CodigoMunicipio = Texto(e, "cCidadeObra");
        a.xMunicipio = Texto(e, "xCidadeObra");
        a.UF = Texto(e, "xUfObra");
        a.CodigoPais = Inteiro(e, "cPaisObra");
        a.xPais = Texto(e, "xPaisObra");
        c.Art = Texto(e, "numeroArt");
        c.NumeroCei = Texto(e, "numeroCei");
        c.NumeroProj = Texto(e, "numeroProj");
        c.NumeroMatricula = Texto(e, "numeroMatri");
    }

    // Appends one item for each "det" that has a "serv" and skips the others. Items already in the
    // note are not removed, so reading twice into the same note would double them.
    void LerDet(const TNo& inf) {
        TNFSe& n = *FNFSe;
        // Zero means "not found yet" for the loop below, so a value left from before must be
        // cleared, or it would keep the city of this document from being read.
        n.Servico.MunicipioIncidencia = 0;
        const rtl::Currency zero(0);
        // Takes the first element's amount, or the second's when the first is zero. The 1.00 and
        // 1.01 layouts name the PIS, COFINS and CSLL values differently, and this covers both
        // without asking for the layout.
        const auto primeiro = [&](const TNo& s, const char* a, const char* b) {
            const rtl::Currency v = Moeda(s, a);
            return v == zero ? Moeda(s, b) : v;
        };
        for (const TNo& det : inf.Children("det")) {
            const TNo s = det.Child("serv");
            if (s.IsNull()) continue;
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.CodigoServicoMunicipal = Texto(s, "cServ");
            // The description read is not the one that was written: the municipal code is put in
            // front, so code "101" with "Consulting" becomes "101 - Consulting".
            i.Descricao = i.CodigoServicoMunicipal + " - " + Texto(s, "xServ");
            i.Quantidade = Decimal(s, "qTrib");
            i.ValorUnitario = Moeda(s, "vUnit");
            i.ValorTotal = Moeda(s, "vServ");
            i.DescontoIncondicionado = Moeda(s, "vDesc");
            i.Aliquota = Decimal(s, "pISS");
            i.ValorISS = Moeda(s, "vISS");
            i.BaseCalculo = Moeda(s, "vBCISS");
            i.ValorReducao = Moeda(s, "vRed");
            i.ValorIRRF = Moeda(s, "vRetIR");
            i.AliquotaRetIRRF = Decimal(s, "pRetIR");
            i.ValorBCRetIRRF = Moeda(s, "vBCRetIR");
            i.ValorPIS = primeiro(s, "vRetLei10833-PIS-PASEP", "vRetPISPASEP");
            i.AliquotaPIS = Decimal(s, "pRetPISPASEP");
            i.ValorBCPIS = Moeda(s, "vBCPISPASEP");
            i.ValorCOFINS = primeiro(s, "vRetLei10833-COFINS", "vRetCOFINS");
            i.AliquotaCOFINS = Decimal(s, "pRetCOFINS");
            i.ValorBCCOFINS = Moeda(s, "vBCCOFINS");
            i.ValorCSLL = primeiro(s, "vRetLei10833-CSLL", "vRetCSLL");
            i.AliquotaCSLL = Decimal(s, "pRetCSLL");
            i.ValorBCCSLL = Moeda(s, "vBCCSLL");
            i.ValorINSS = Moeda(s, "vRetINSS");
            i.AliquotaINSS = Decimal(s, "pRetINSS");
            i.ValorBCINSS = Moeda(s, "vBCINSS");
            i.CodLCServ = Texto(s, "cLCServ");
            // Must come after vBCISS has been read, because it replaces BaseCalculo. Layout 1.01
            // leaves vBCISS out of such an item and writes the same base as vBCST.
            if (const TNo st = det.Child("ISSST"); !st.IsNull()) {
                i.AliquotaISSST = Decimal(st, "pISSST");
                i.ValorISSST = Moeda(st, "vISSST");
                i.BaseCalculo = Moeda(st, "vBCST");
            }
            i.totalAproxTribServ = Moeda(s, "totalAproxTribServ");
            // The first item with a city decides for the whole note; later items with another one
            // change nothing.
            if (n.Servico.MunicipioIncidencia == 0) n.Servico.MunicipioIncidencia = Inteiro(s, "localTributacao");
        }
    }

    // Reads the totals as they stand in the document and does not compare them with the items.
    void LerTotal(const TNo& e) {
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        v.ValorServicos = Moeda(e, "vServ");
        v.DescontoIncondicionado = Moeda(e, "vDesc");
        v.ValorLiquidoNfse = Moeda(e, "vtLiq");
        // The conditional discount is not read from this document, so the value already in the
        // note is used. With services of 1000.00, an unconditional discount of 50.00 and no
        // conditional one, the total is 950.00.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        v.totalAproxTrib = Moeda(e, "totalAproxTrib");
        if (const TNo iss = e.Child("ISS"); !iss.IsNull()) {
            v.BaseCalculo = Moeda(iss, "vBCISS");
            v.ValorIss = Moeda(iss, "vISS");
            v.ValorIssRetido = Moeda(iss, "vSTISS");
            // An amount above zero in vSTISS is the only sign of withheld ISS. Otherwise IssRetido
            // is not touched and keeps the value it had.
            if (v.ValorIssRetido > rtl::Currency(0)) {
                v.IssRetido = stRetencao;
                // With withheld ISS the taker's city replaces the one LerDet found in the items.
                // If the taker's city code is empty or not a number, the result is 0.
                n.Servico.MunicipioIncidencia = Numero(n.Tomador.Endereco.CodigoMunicipio);
            }
        }
        if (const TNo r = e.Child("Ret"); !r.IsNull()) {
            v.ValorIr = Moeda(r, "vRetIR");
            v.ValorPis = Moeda(r, "vRetPISPASEP");
            v.ValorCofins = Moeda(r, "vRetCOFINS");
            v.ValorCsll = Moeda(r, "vRetCSLL");
            v.ValorInss = Moeda(r, "vRetINSS");
            // Set only when the "Ret" group exists. The sum covers the five federal amounts and
            // leaves the ISS out.
            v.SomaRetencoesFederais = v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss;
        }
    }

    // Counterpart of EscreverTransportadora, with the same element names. A note without a carrier
    // leaves the fields as they were.
    void LerTransportadora(const TNo& e) {
        if (e.IsNull()) return;
        TDadosTransportadora& t = FNFSe->Transportadora;
        t.xNomeTrans = Texto(e, "xNomeTrans");
        t.xCpfCnpjTrans = Texto(e, "xCpfCnpjTrans");
        t.xInscEstTrans = Texto(e, "xInscEstTrans");
        t.xPlacaTrans = Texto(e, "xPlacaTrans");
        t.xEndTrans = Texto(e, "xEndTrans");
        t.cMunTrans = Inteiro(e, "cMunTrans");
        t.xMunTrans = Texto(e, "xMunTrans");
        t.xUfTrans = Texto(e, "xUfTrans");
        t.cPaisTrans = Inteiro(e, "cPaisTrans");
        t.xPaisTrans = Texto(e, "xPaisTrans");
        t.vTipoFreteTrans = Texto(e, "vTipoFreteTrans") == "1" ? tf1 : tf0;
    }
};

// ---------------------------------------------------------------------------
// Transports

namespace {

// The message as the transports carry it: one without a namespace of its
// own keeps none inside the envelope, whose default namespace is the
// service's (the layout's schema gives its elements none, and the message is
// signed so).
std::string SemNameSpaceDoEnvelope(const std::string& mensagem) {
    // When there is no "<", the second search starts at npos and finds nothing either, so the next
    // line covers both cases. When both are found, b lies after a and a + 1 is a valid position.
    const size_t a = mensagem.find('<'), b = mensagem.find('>', a);
    // A message that begins with "<?" is returned as it is, since its first tag is a declaration
    // and cannot carry a namespace.
    if (a == std::string::npos || b == std::string::npos || mensagem[a + 1] == '?') return mensagem;
    // Only the first start tag is searched; a default namespace on an inner element does not
    // count. A prefixed declaration such as "xmlns:ws=" does not count either, because it does not
    // contain "xmlns=".
    if (std::string_view(mensagem).substr(a, b - a).find("xmlns=") != std::string_view::npos) return mensagem;
    return ComNameSpacePadrao(mensagem, "");
}

}  // namespace

// Transport shared by the 1.00 and 1.01 providers, whose requests differ in content but use the
// same five operations.
class TREZoNFSeXWebserviceInfisc : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return EspacosTodos(TratarRetorno(r, {Corpo, EntidadesDeDocumento, Declaracao}));
    }

protected:
    // The table is the full list of operations: a service missing from it returns false and leaves
    // c unchanged. To offer another service, add a row here and switch the service on in the
    // provider's Configuracao.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        static constexpr std::array<TOperacaoMembro, 5> Operacoes{{
            {svRecepcionar, "enviarLoteNotasRequest", {}, "confirmaLote"},
            {svConsultarLote, "obterCriticaLoteRequest", {}, "resultadoLote"},
            {svConsultarNFSePorFaixa, "obterLoteNotaFiscalRequest", {}, "resPedidoLoteNFSe"},
            {svConsultarNFSePorChave, "obterNotaFiscalRequest", {}, "resPedidoNFSe"},
            {svCancelarNFSe, "cancelarNotaFiscalRequest", {}, "resCancelaNFSe"},
        }};
        const TOperacaoMembro* o = OperacaoDaTabela(Operacoes, s);
        if (!o) return false;
        // The message goes in as real XML, not as escaped text. It therefore inherits the default
        // namespace declared below unless it cancels it, which is what SemNameSpaceDoEnvelope is
        // for.
        c.Corpo = Elemento(o->Elemento, SemNameSpaceDoEnvelope(msg));
        c.NameSpaces = {"xmlns=\"" + std::string(NameSpaceInfisc) + "\""};
        c.Respostas = {std::string(o->Resposta)};
        return true;
    }
};

// Sends the ABRASF operations with the message as raw XML and mends two kinds of broken markup in
// the answers before they are parsed. The 2.03 transport inherits all of it.
class TREZoNFSeXWebserviceInfisc201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = TratarRetorno(r, {Corpo, EntidadesDeDocumento, Declaracao, Quebras});
        // Some answers name the tag inside a message text, as in "(<Signature>)". Read as XML this
        // would open an element that is never closed, so the angle brackets become square ones.
        // The closing parenthesis is part of the search so that a real Signature element is left
        // alone.
        t = Substituir(std::move(t), "<Signature>)", "[Signature])");
        // For these two queries the inner answer may end with a second opening tag where the
        // closing one belongs. "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>" gets
        // its slash back; the outer end tag is included in the search so that the true opening tag
        // is not changed.
        for (const char* x : {"ConsultarNfseFaixa", "ConsultarNfseServicoTomado"})
            t = Substituir(std::move(t), "<" + std::string(x) + "Resposta></" + x + "Response>",
                           "</" + std::string(x) + "Resposta></" + x + "Response>");
        return t;
    }

protected:
    // The answer elements are not always the operation's name plus "Resposta": RecepcionarLoteRps
    // is answered by EnviarLoteRpsResposta and ConsultarNfsePorRps by ConsultarNfseRpsResposta.
    // That is why each row spells both out.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        static constexpr std::array<TOperacaoMembro, 10> Operacoes{{
            {svRecepcionar, "RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
            {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", {}, "EnviarLoteRpsSincronoResposta"},
            {svGerarNFSe, "GerarNfse", {}, "GerarNfseResposta"},
            {svConsultarLote, "ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
            {svConsultarNFSeRps, "ConsultarNfsePorRps", {}, "ConsultarNfseRpsResposta"},
            {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", {}, "ConsultarNfseFaixaResposta"},
            {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", {}, "ConsultarNfseServicoPrestadoResposta"},
            {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", {}, "ConsultarNfseServicoTomadoResposta"},
            {svCancelarNFSe, "CancelarNfse", {}, "CancelarNfseResposta"},
            {svSubstituirNFSe, "SubstituirNfse", {}, "SubstituirNfseResposta"},
        }};
        const TOperacaoMembro* o = OperacaoDaTabela(Operacoes, s);
        if (!o) return false;
        // Header and message are passed on together. cgBruto puts the message in as XML, so it
        // needs the same namespace treatment as in the 1.00 transport.
        c.Corpo = CorpoPadraoA(o->Elemento, cab, SemNameSpaceDoEnvelope(msg), cgBruto);
        c.NameSpaces = {"xmlns=\"" + std::string(NameSpaceWsABRASF) + "\""};
        c.Respostas = {std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeXWebserviceInfisc203 : public TREZoNFSeXWebserviceInfisc201 {
public:
    using TREZoNFSeXWebserviceInfisc201::TREZoNFSeXWebserviceInfisc201;
};

// ---------------------------------------------------------------------------
// Providers 1.00 and 1.01

class TREZoNFSeProviderInfisc : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The base defaults come first and are then replaced. Layout 1.01 calls this method and
    // changes versions, signatures and schemas after it.
    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.ModoEnvio = mdLoteAssincrono;
        g.DetalharServico = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // Only the services switched on here are offered, and they match the five rows of the
        // transport's table. Turning one on without a row there would make MontarChamada return
        // false.
        s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.CancelarNfse = s.ConsultarNfseChave = true;
        // The batch is queried by its number ("cLote"), no protocol.
        FConfigMsgDados.UsarNumLoteConsLote = true;
        DefinirVersoes(*this, "1.00", "1.0", false);
        // Versao() uses this as the name of the version attribute on the root of every request
        // built here.
        FConfigWebServices.AtribVersao = "versao";
        SetXmlNameSpace(NameSpaceInfisc);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Infisc, TNFSeR_Infisc, TREZoNFSeXWebserviceInfisc)

    std::string SimNaoToStr(TnfseSimNao v) override { return v == snSim ? "S" : "N"; }
    // Never fails: ok is true for any text, and everything except a capital "S", empty text
    // included, means no.
    TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
        ok = true;
        return s == "S" ? snSim : snNao;
    }

    // Its layouts key the note as the NF-e does: an RPS without the note's
    // code or model, or without the cities' names, is not built.
    void ConferirCamposDoMembro(const TNFSe& n, TNFSeWebserviceResponse& r) override {
        // All gaps are collected before anything is reported, so the user gets one error for each
        // missing field of the RPS and not just the first.
        std::vector<std::string> faltam;
        if (n.cNFSe <= 0) faltam.push_back("o código numérico da NFS-e (cNFS-e)");
        if (rtl::Trim(n.ModeloNFSe).empty()) faltam.push_back("o modelo (mod)");
        if (rtl::Trim(n.Prestador.Endereco.xMunicipio).empty()) faltam.push_back("o município do prestador (xMun)");
        // The city is demanded only if the taker has a street, because EscreverTomador writes no
        // address without one.
        if (!n.Tomador.Endereco.Endereco.empty() && rtl::Trim(n.Tomador.Endereco.xMunicipio).empty())
            faltam.push_back("o município do tomador (xMun)");
        // Each item without a legal code gives its own message, numbered from 1 like the nItem the
        // writer gives it: the item at index 0 is called item 1.
        if (ItemComCodigoLegal())
            for (int i = 0; i < n.Servico.ItemServico.Count(); ++i)
                if (rtl::Trim(n.Servico.ItemServico[i].CodLCServ).empty()) {
                    faltam.push_back("o código legal do item " + std::to_string(i + 1) + " (cLCServ)");
                }
        for (const std::string& f : faltam)
            r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                              "O RPS " + n.IdentificacaoRps.Numero + " não informa " + f + ", que o provedor " +
                                  FAOwner->Configuracoes().Geral().xProvedor() + " exige; nada foi enviado.");
    }
    // (layout 1.01's items carry their legal code)
    virtual bool ItemComCodigoLegal() const { return false; }

    // "<NFS-e>" and the content of the note's own "NFS-e", its attributes dropped.
    std::string PrepararRpsLote(std::string_view x) override { return Elemento("NFS-e", ConteudoDoElemento(x, "NFS-e")); }

    // Joins version, CNPJ, time of sending and the notes into one request. p.Xml is already markup
    // and is added without escaping, while the other values pass through CampoInfisc.
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio = "<envioLote" + Versao() + ">" + Cnpj() +
                         CampoInfisc("dhTrans", rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now())) + p.Xml +
                         "</envioLote>";
    }
    // Receiving the batch is only the first step: the notes are judged later, and the batch query
    // brings the verdict on each.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // This number, and not a protocol, is what the batch query needs;
            // MontarPedidoConsultaLoteRps refuses to build a request without it.
            r.NumeroLote = TNFSeRClass::Texto(raiz, "cLote");
            r.Data = TNFSeRClass::DataHora(raiz, "dhRecbto");
            r.Situacao = TNFSeRClass::Texto(raiz, "sit");
            // (situation 100, "Lote recebido com sucesso": the batch taken,
            // its messages alerts)
            ProcessarMensagemErros(raiz, r, r.Situacao);
        });
    }

    // An empty batch number is reported as an error and ArquivoEnvio is left unset, so no request
    // text is made.
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        if (r.NumeroLote.empty()) {
            r.Erros.Adicionar(erros::NumeroLote);
            return;
        }
        r.ArquivoEnvio = Pedido("pedidoStatusLote", CampoInfisc("cLote", r.NumeroLote));
    }
    // Each note in the answer becomes a summary with its own key, situation and messages. The
    // response itself has room for one, so after several notes r.idNota and r.Situacao are those
    // of the last.
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            r.NumeroLote = TNFSeRClass::Texto(raiz, "cLote");
            r.Data = TNFSeRClass::DataHora(raiz, "dhRecbto");
            r.Situacao = TNFSeRClass::Texto(raiz, "sit");
            const auto notas = Notas(raiz);
            // An answer without notes is an error even when the batch itself has a situation, and
            // the situation kept from an earlier query is then not changed.
            if (notas.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& n : notas) {
                r.idNota = TNFSeRClass::Texto(n, "chvAcessoNFSe");
                // Remembered beyond this call, because later answers without a situation are
                // judged by it. It is set before the messages are processed, so a note without a
                // situation is not judged by the note before it and its messages count as errors.
                r.Situacao = FUltimaSituacao = TNFSeRClass::Texto(n, "sit");
                TNFSeResumoCollectionItem& resumo = r.Resumos.New();
                resumo.ChaveDFe = r.idNota;
                resumo.Situacao = r.Situacao;
                ProcessarMensagemErros(n, r, r.Situacao);
            }
        });
    }

    // Builds the range query, whose filter depends on the layout. In 1.01 both number elements are
    // always sent and each date only if given. In 1.00 the request holds either numbers or dates,
    // never both.
    void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
        std::string faixa;
        const std::string numeros =
            CampoInfisc("notaInicial", i.NumeroIniNFSe) + CampoInfisc("notaFinal", i.NumeroFinNFSe);
        if (Layout101()) {
            faixa = numeros;
            if (i.DataInicial > 0) faixa += CampoInfisc("emissaoInicial", data(i.DataInicial));
            if (i.DataFinal > 0) faixa += CampoInfisc("emissaoFinal", data(i.DataFinal));
        } else if (!i.NumeroIniNFSe.empty() && !i.NumeroFinNFSe.empty()) {
            // Both ends are needed for a range by number. With a first number of 10 and no last
            // one, layout 1.00 falls through to the dates.
            faixa = numeros;
        } else {
            faixa = CampoInfisc("emissaoInicial", data(i.DataInicial)) + CampoInfisc("emissaoFinal", data(i.DataFinal));
        }
        // The series narrows either kind of range and comes last, after numbers or dates.
        if (!i.SerieNFSe.empty()) faixa += CampoInfisc("serieNotaFiscal", i.SerieNFSe);
        r.Metodo = svConsultarNFSePorFaixa;
        r.ArquivoEnvio = Pedido("pedidoLoteNFSe", faixa);
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    // Queries one note by its access key. Without the key an error is added and neither Metodo nor
    // the request is set.
    void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override {
        const std::string& chave = r.InfConsultaNFSe->ChaveNFSe;
        if (chave.empty()) {
            r.Erros.Adicionar(erros::ChaveNFSe);
            return;
        }
        r.Metodo = svConsultarNFSePorChave;
        r.ArquivoEnvio = Pedido("pedidoNFSe", CampoInfisc("chvAcessoNFS-e", chave));
    }
    void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    // Needs both the key and the cancellation code, and reports only the first that is missing.
    // The code, not a free text, is what goes out in "motivo".
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.ChaveNFSe.empty()) {
            r.Erros.Adicionar(erros::ChaveNFSe);
            return;
        }
        if (i.CodCancelamento.empty()) {
            r.Erros.Adicionar(erros::CodCancelamento);
            return;
        }
        r.ArquivoEnvio = Pedido("pedCancelaNFSe", CampoInfisc("chvAcessoNFS-e", i.ChaveNFSe) +
                                                      CampoInfisc("motivo", i.CodCancelamento));
    }
    // Accepts the cancellation only if two things agree: situation 100 and the key that was asked.
    // The data are filled first and partly taken back if either fails, so callers see DescSituacao
    // set only for a confirmed cancellation.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            r.Situacao = TNFSeRClass::Texto(raiz, "sit");
            // Runs before the verdict because the end of this method looks at whether the service
            // has given an error of its own.
            ProcessarMensagemErros(raiz, r, r.Situacao);
            r.DataCanc = TNFSeRClass::DataHora(raiz, "dhRecbto");
            r.Protocolo = TNFSeRClass::Texto(raiz, "nProt");
            // (the service's verdict: the key asked in situation 100, the
            // cancelled one; the date its receipt's)
            const std::string chave(rtl::Trim(TNFSeRClass::Texto(raiz, "chvAcessoNFS-e")));
            const std::string& pedida = r.InfCancelamento->ChaveNFSe;
            std::string motivo;
            // The situation is tested before the key. An answer in situation 100 for another note
            // is still refused, with both keys in the message. Spaces around the values are
            // ignored in both comparisons.
            if (rtl::Trim(r.Situacao) != "100")
                motivo = r.Situacao.empty() ? "a resposta não traz o campo sit"
                                            : "a resposta traz a situação " + r.Situacao + ", não a 100 (cancelada)";
            else if (chave != rtl::Trim(pedida))
                motivo = chave.empty() ? "a resposta não traz a chave da NFS-e (chvAcessoNFS-e)"
                                       : "a resposta é da NFS-e de chave " + chave + ", não da " + pedida;
            if (motivo.empty()) {
                r.DescSituacao = "NFS-e Cancelada";
                return;
            }
            // The receipt's date was already stored above; it is cleared because a cancellation
            // that is not confirmed has no date.
            r.DataCanc = 0;
            // Added only if the service gave no error, so that its own explanation stays alone. It
            // is still needed when the messages became alerts: without "sit", an earlier situation
            // of "100" turns them into alerts and no error would be left.
            if (r.Erros.Empty()) r.Erros.AdicionarCancelamentoNaoConfirmado(motivo);
        });
    }

    const std::string& UltimaSituacao() const { return FUltimaSituacao; }

protected:
    // Tells the request builders and LerNotas which layout is in use. It is separate from the
    // writer's field of the same name, so a derived provider must override it and also create the
    // matching writer.
    virtual bool Layout101() const { return false; }

private:
    // The leading space is part of the result, so it can be placed directly after an element's
    // name.
    std::string Versao() const {
        return " " + FConfigWebServices.AtribVersao + "=\"" + xml::EscapeAttribute(FConfigWebServices.VersaoAtrib) + "\"";
    }
    std::string Cnpj() const {
        return CampoInfisc("CNPJ", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ));
    }
    // Common frame of the queries and the cancellation: root with version, the issuer's CNPJ, then
    // the operation's own values. The partes must arrive already escaped, as CampoInfisc leaves
    // them.
    std::string Pedido(const std::string& raiz, const std::string& partes) const {
        return "<" + raiz + Versao() + ">" + Cnpj() + partes + "</" + raiz + ">";
    }

    // The notes may be called "NFS-e" or "NFSe". The second name is tried only when the first
    // finds nothing, so a mixture of both would yield just the first kind.
    static std::vector<xml::TXmlNode> Notas(const xml::TXmlNode& raiz) {
        std::vector<xml::TXmlNode> n = raiz.Children("NFS-e");
        if (n.empty()) n = raiz.Children("NFSe");
        return n;
    }

    // Each "mot" of "motivos" (or of the element itself) an error, or an
    // alert where the answer's own situation is 100 (accepted); an answer
    // that gives no situation is weighed by the last batch query's.
    void ProcessarMensagemErros(const xml::TXmlNode& e, TNFSeWebserviceResponse& r) const {
        // For answers whose situation the caller has not read yet. It takes "sit" from the element
        // and leaves the decision to the overload below.
        ProcessarMensagemErros(e, r, TNFSeRClass::Texto(e, "sit"));
    }
    void ProcessarMensagemErros(const xml::TXmlNode& e, TNFSeWebserviceResponse& r, const std::string& sit) const {
        // Text made only of spaces counts as no situation. With "100" left from the last batch
        // query, an answer without "sit" gives alerts; with nothing left from before, its messages
        // are errors.
        const std::string situacao(rtl::Trim(sit).empty() ? FUltimaSituacao : rtl::Trim(sit));
        xml::TXmlNode lista = e.Child("motivos");
        if (lista.IsNull()) lista = e;
        for (const xml::TXmlNode& m : lista.Children("mot")) {
            // A message may be wrapped twice, with one "mot" inside another. The inner text is
            // used when it exists, and blank messages are dropped so that they do not count as
            // errors.
            const xml::TXmlNode dentro = m.Child("mot");
            const std::string texto(rtl::Trim(dentro.IsNull() ? m.Text() : dentro.Text()));
            if (texto.empty()) continue;
            if (situacao == "100")
                r.Alertas.Adicionar("", texto, "");
            else
                r.Erros.Adicionar("", texto, "");
        }
    }

    // Shared by the range and the key query. It works in two passes, checking all notes and then
    // loading them, so a bad third note does not leave the first two already loaded.
    void LerNotas(TNFSeConsultaNFSeResponse& r) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            ProcessarMensagemErros(raiz, r);
            const auto notas = Notas(raiz);
            if (notas.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            // (every note held to its layout's groups before any is taken;
            // layout 1.00's, which no schema here describes, to what it is
            // read by: its number, code and date, the provider, the taker,
            // the service's value and its tax's group, whose values depend on
            // its retention)
            for (const xml::TXmlNode& n : notas) {
                ConferirGruposDaNfse(n);
                if (Layout101()) continue;
                // A date passes if it converts to something other than 0, the value taken as "no
                // date".
                const auto data = [](std::string_view t) { return TNFSeRClass::TextoParaDataHora(t) != 0; };
                ConferirValoresDaNfse(n,
                                      {{"infNFSe/Id/nNFS-e"},
                                       {"infNFSe/Id/cNFS-e"},
                                       {"infNFSe/Id/dEmi", data},
                                       {"infNFSe/emit/CNPJ"},
                                       {"infNFSe/TomS/xNome"},
                                       {"infNFSe/total/vServ", ValorLegivel},
                                       {"infNFSe/total/ISS/"}},
                                      TNFSeRClass::Texto(n.Child("infNFSe").Child("Id"), "nNFS-e"));
            }
            for (const xml::TXmlNode& n : notas) {
                const xml::TXmlNode id = n.Child("infNFSe").Child("Id");
                if (id.IsNull()) break;
                // The number links the answer to a note that may already be loaded. FindByNFSe's
                // result goes straight to CarregarXmlNfse, and only a note it hands back is saved.
                TNotaFiscal* nota =
                    CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(TNFSeRClass::Texto(id, "nNFS-e")), n);
                if (nota) SalvarXmlNfse(*nota);
            }
        });
    }

    // State that outlives a call: written by the batch query, read whenever an answer has no
    // situation of its own. It is empty until the first batch query returns a note, and an empty
    // value makes messages errors.
    std::string FUltimaSituacao;
};

// Layout 1.01 keeps the requests and answers of the 1.00 provider. It adds signatures, a schema
// and the legal code of each item, and switches Layout101().
class TREZoNFSeProviderInfisc101 : public TREZoNFSeProviderInfisc {
public:
    using TREZoNFSeProviderInfisc::TREZoNFSeProviderInfisc;
    bool ItemComCodigoLegal() const override { return true; }
    void Configuracao() override {
        // Has to come first: it sets SchemasDisponiveis to false and the versions to those of
        // 1.00, which the calls below replace.
        TREZoNFSeProviderInfisc::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        // All five requests this provider can send are signed, whereas the 1.00 provider asks for
        // no signature.
        a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave = a.CancelarNFSe = true;
        a.IdAtrib = false;
        DefinirVersoes(*this, "1.1", "1.0", false);
        // Every message of this layout is validated against Infisc's
        // published schema (one file for them all).
        UsarSchemasPublicados("Infisc/1.00", "SchemaCaxias-NFSe.xsd");
        TConfigMsgDados& m = FConfigMsgDados;
        const std::array<std::pair<TDocElement*, const char*>, 5> elementos{{
            {&m.LoteRps, "envioLote"},
            {&m.ConsultarLote, "pedidoStatusLote"},
            {&m.ConsultarNFSePorFaixa, "pedidoLoteNFSe"},
            {&m.ConsultarNFSePorChave, "pedidoNFSe"},
            {&m.CancelarNFSe, "pedCancelaNFSe"},
        }};
        // Both names are the root element, so it is the whole request that counts as document and
        // as signed content. They must match the roots used in the Montar... methods; a root
        // renamed there has to be renamed in this table too.
        for (const auto& [e, nome] : elementos) e->InfElemento = e->DocElemento = nome;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Infisc101, TNFSeR_Infisc, TREZoNFSeXWebserviceInfisc)

protected:
    bool Layout101() const override { return true; }
};

// ---------------------------------------------------------------------------
// 2.01 and 2.03 on the ABRASF 2.0x base

class TNFSeW_Infisc201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Infisc201"; }
    // Changes two defaults of the ABRASF writer, after the base has set them: the taker's country
    // code becomes required and GerarNSRps is turned off.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaCodigoPaisTomador = 1;
        GerarNSRps = false;
    }
    // RPS 15 of series "A" gets the ID "rps15A". The letters in front are needed because an XML ID
    // may not begin with a digit.
    void DefinirIDRps() override {
        FNFSe->InfID.ID = "rps" + FNFSe->IdentificacaoRps.Numero + FNFSe->IdentificacaoRps.Serie;
    }
};

// Derives from the ABRASF writer and not from the 2.01 one, so it keeps the base's DefinirIDRps
// and GerarNSRps. A change meant for both versions has to be made in both classes.
class TNFSeW_Infisc203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Infisc203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaCodigoPaisTomador = 1;
    }
};

class TNFSeR_Infisc201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Infisc203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// From here on the messages are built and read by the ABRASF base; this class only sets
// signatures, versions and the header, and names its writer, reader and transport.
class TREZoNFSeProviderInfisc201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
        a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", false);
        SetXmlNameSpace("");
        // The header is a fixed text, so its two version numbers do not follow DefinirVersoes and
        // have to be changed together with it.
        FConfigMsgDados.DadosCabecalho = "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>";
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Infisc201, TNFSeR_Infisc201, TREZoNFSeXWebserviceInfisc201)
};

// Set up like 2.01 but not derived from it. Its transport, in contrast, is inherited, so a change
// to the answer repairs or the operation table of 2.01 reaches this version as well.
class TREZoNFSeProviderInfisc203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        FConfigGeral.CancelamentoExigeSerie = true;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
        // Signs everything 2.01 signs and also the RPS inside a GerarNfse request.
        a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = true;
        SetXmlNameSpace(NameSpaceWsABRASF);
        DefinirVersoes(*this, "2.03", "2.03", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Infisc203, TNFSeR_Infisc203, TREZoNFSeXWebserviceInfisc203)
};

namespace membros {
// Registers the four versions, each under the name of its class. The name is given as text, so the
// compiler does not notice if it and the class drift apart.
void RegistrarInfisc() {
    RegistrarClasseProvedor<TREZoNFSeProviderInfisc>("TREZoNFSeProviderInfisc");
    RegistrarClasseProvedor<TREZoNFSeProviderInfisc101>("TREZoNFSeProviderInfisc101");
    RegistrarClasseProvedor<TREZoNFSeProviderInfisc201>("TREZoNFSeProviderInfisc201");
    RegistrarClasseProvedor<TREZoNFSeProviderInfisc203>("TREZoNFSeProviderInfisc203");
}
}  // namespace membros

}  // namespace quarv::nfse
