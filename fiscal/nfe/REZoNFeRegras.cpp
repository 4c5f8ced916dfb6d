// The business rules of the NF-e and NFC-e: the rejections the authorities
// apply on receipt, checked before a note is sent. Every failed rule adds its
// numbered message; nothing in the note changes.
#include <cmath>
#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

using rtl::Currency;

// A field holding nothing but blanks counts as absent, so the rules below treat "   " and ""
// alike.
bool Branco(std::string_view s) { return rtl::Trim(s).empty(); }
std::string Dig(std::string_view s) { return rtl::SomenteNumeros(s); }
// A negative result, which stands for an unknown UF, becomes 0. DoisPrimeiros gives 0 for a
// missing municipality, so an unknown UF and a municipality of 0 compare as equal in the rules
// that match the two.
int CodigoUF(std::string_view uf) {
    const int c = UFParaCodigoUF(uf);
    return c < 0 ? 0 : c;
}
// Takes the state part of a municipality code: 3550308 gives 35. A one-digit value, 0 included,
// gives 0 instead of failing in substr or stoi.
int DoisPrimeiros(int cMun) {
    const std::string t = std::to_string(cMun);
    return t.size() >= 2 ? std::stoi(t.substr(0, 2)) : 0;
}
// Picks the check by length once punctuation is gone: 12 digits or more go to ValidarCNPJ, the
// rest, an empty text included, to ValidarCPF.
bool DocumentoValido(std::string_view doc) {
    const std::string d = Dig(doc);
    return d.size() > 11 ? ValidarCNPJ(d) : ValidarCPF(d);
}
// Pads with zeros on the left to n characters, so N(7, 3) gives "007". A longer number is not cut:
// N(1234, 3) gives "1234", which shifts whatever is joined after it.
std::string N(int64_t v, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", n, static_cast<long long>(v));
    return b;
}
// Two amounts differ by more than t (difference at nine decimals).
bool Difere(double a, double b, double t) {
    // The rounding removes binary noise before the comparison. 1.01 - 1.00 comes out in double a
    // little above 0.01 and would exceed a tolerance of 0.01; rounded, it equals the tolerance and
    // passes.
    return std::fabs(std::round((a - b) * 1e9) / 1e9) > t;
}

// Runs the rules over one note and gathers the failures. The caller picks which groups to run, and
// their order is the order of the messages. TabelaA and TabelaD serve both models, TabelaB the
// NFC-e, TabelaC the NF-e; Itens walks the items, then compares the totals and ends with the
// payments. A failed rule does not stop those after it, so one mistake in the note may give
// several messages.
class TRegras {
public:
    // The note and the receipt data are held by reference, so both must outlive this object. R
    // comes in ready-made, because the two public functions below choose it differently.
    TRegras(const TNFe& n, const TRecepcaoRegrasNFe& c, rtl::TDateTime R) : n(n), c(c), R(R) {}

    // The messages joined, each closed by a line break. Empty means that no rule run so far has
    // failed.
    std::string E;

    // cond describes the violation, not the requirement: true adds the message. The condition is
    // worked out before the call whatever earlier rules found, so it must itself guard any index
    // or optional value it reads.
    void Falha(bool cond, std::string_view msg) {
        if (cond) E.append(msg).append("\r\n");
    }
    // The message must come with its bracket open, ending in "[nItem: "; the number and the
    // closing "]" are added here, giving "[nItem: 3]".
    void FalhaItem(bool cond, std::string_view msg, int nItem) {
        if (cond) E.append(msg).append(std::to_string(nItem)).append("]\r\n");
    }
    // A rule that holds a value of the note to what its items make: the
    // failure also kept with both values (DiferencasDeTotaisNFe).
    std::vector<TDiferencaDeTotalNFe> Diferencas;
    // cond again means failure. nota is the value written in the note, itens the value recomputed,
    // and origem a phrase telling how it was recomputed. nItem 0 marks a rule on the note as a
    // whole; any other value takes the per-item form of the message.
    void Confere(bool cond, std::string_view msg, const char* campo, Currency nota, Currency itens,
                 const char* origem, int nItem = 0) {
        if (!cond) return;
        if (nItem)
            FalhaItem(true, msg, nItem);
        else
            Falha(true, msg);
        // The text kept here is the same as in E but without the line break, since each entry
        // stands alone. For an item the number and the bracket are therefore joined again.
        Diferencas.push_back({std::string(msg) + (nItem ? std::to_string(nItem) + "]" : ""), campo, nItem, nota,
                              itens, origem});
    }

    // Rebuilds the first 43 digits of the access key from the note's fields and compares them with
    // the Id. The last digit, the check digit, is left out here because rule 253 tests it through
    // ValidarChaveAcesso.
    bool ChaveConfere() const {
        const std::string k = Dig(n.infNFe.ID());
        // Dig has dropped any letters in front of the key. With fewer than 43 digits there is
        // nothing complete to compare, so the key counts as wrong.
        if (k.size() < 43) return false;
        std::string cnpj = Dig(n.Emit.CNPJCPF);
        // The key reserves 14 digits for the issuer, so an 11-digit CPF gets three zeros in front.
        if (cnpj.size() < 14) cnpj.insert(0, 14 - cnpj.size(), '0');
        // The widths add up to 43: UF 2, year and month 4, issuer 14, model 2, series 3, number 9,
        // emission type 1, numeric code 8. The order is that of the key, and a field wider than
        // its place makes the comparison fail.
        const std::string esperado = N(n.Ide.cUF, 2) + rtl::FormatDateTime("yymm", n.Ide.dEmi) + cnpj +
                                     N(n.Ide.modelo, 2) + N(n.Ide.serie, 3) + N(n.Ide.nNF, 9) +
                                     TipoEmissaoParaStr(n.Ide.tpEmis) + N(n.Ide.cNF, 8);
        return k.compare(0, 43, esperado) == 0;
    }

    // Rules common to both models: key, dates, emission type against the receiving service, and
    // the identity of issuer, recipient, delivery places and carrier.
    void TabelaA() {
        const double V = n.infNFe.Versao;
        // forma is the mode the receiving side works in, t the emission type written in the note.
        // The rules on contingency below hold one against the other.
        const TpcnTipoEmissao forma = c.FormaEmissao;
        const TpcnTipoEmissao t = n.Ide.tpEmis;
        // The small margin keeps a version of 3.1 from being refused for the inexact way a double
        // holds it.
        Falha(V < 3.1 - 1e-9, "701-Rejeição: Versão inválida");
        Falha(!ChaveConfere(), "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
                               "campos correspondentes");
        Falha(!CodigoNumericoAceito(n.Ide.cNF, n.Ide.nNF, 8), "897-Rejeição: Código numérico em formato inválido ");
        // Compared as text: municipality 3550308 gives "35", which must equal the UF code of the
        // receiving authority written without padding.
        Falha(std::to_string(n.Emit.EnderEmit.cMun).substr(0, 2) != std::to_string(c.UFCodigo),
              "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
        // Dates count in days with the time of day as the fraction. R already carries the
        // tolerance when it comes from FalhasRegrasNegocioNFe, so a note issued slightly ahead of
        // the clock still passes.
        Falha(n.Ide.dEmi > R, "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
        // The 30 is in days, hours included: a note issued 30 days and one hour before R fails.
        Falha(R - n.Ide.dEmi > 30, "228-Rejeição: Data de Emissão muito atrasada");
        Falha(!ValidarChaveAcesso(n.infNFe.ID()),
              "253-Rejeição: Digito Verificador da chave de acesso composta inválida");
        Falha(!ValidarCodigoMunicipio(n.Ide.cMunFG), "270-Rejeição: Código Município do Fato Gerador: dígito inválido");
        Falha(DoisPrimeiros(n.Ide.cMunFG) != CodigoUF(n.Emit.EnderEmit.UF),
              "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
        // These types belong to a contingency service, so they fail when the receiving side works
        // in normal mode. The two rules after this one test the opposite case, a contingency
        // service reached with another type.
        Falha((t == teSCAN || t == teSVCAN || t == teSVCRS) && forma == teNormal,
              "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
        Falha(forma == teSCAN && t != teSCAN, "571-Rejeição: Tipo de Emissão informado diferente de 3 para "
                                              "contingência SCAN");
        // Either SVC type is accepted whichever of the two SVC services is in use; the pair is not
        // matched one to one.
        Falha((forma == teSVCAN || forma == teSVCRS) && t != teSVCAN && t != teSVCRS,
              "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
        Falha(c.Ambiente != n.Ide.tpAmb,
              "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e "
              "difere do ambiente do Web Service)");
        Falha((n.Ide.procEmi == peAvulsaFisco || n.Ide.procEmi == peAvulsaContribuinte) && t != teNormal,
              "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
        // Either trace of a contingency, the reason or the entry time, is enough to fail a note of
        // normal type.
        Falha(t == teNormal && (!n.Ide.xJust.empty() || n.Ide.dhCont != 0),
              "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal");
        // The reason is demanded for these three types alone; the SCAN and SVC types are not
        // tested here.
        Falha((t == teContingencia || t == teFSDA || t == teOffLine) && n.Ide.xJust.empty(),
              "557-A Justificativa de entrada em contingência deve ser informada");
        Falha(n.Ide.dhCont > R, "558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
        // dhCont is 0 when no contingency was entered. Without the first test, R minus 0 would be
        // tens of thousands of days and every such note would fail.
        Falha(n.Ide.dhCont > 0 && R - n.Ide.dhCont > 30, "569-Rejeição: Data de entrada em contingência muito "
                                                          "atrasada");
        Falha(!DocumentoValido(n.Emit.CNPJCPF), "207-Rejeição: CNPJ do emitente inválido");
        Falha(!ValidarCodigoMunicipio(n.Emit.EnderEmit.cMun), "272-Rejeição: Código Município do Emitente: dígito "
                                                              "inválido");
        Falha(DoisPrimeiros(n.Emit.EnderEmit.cMun) != CodigoUF(n.Emit.EnderEmit.UF),
              "273-Rejeição: Código Município do Emitente: difere da UF do emitente");
        Falha(n.Emit.IE.empty(), "229-Rejeição: IE do emitente não informada");
        Falha(!ValidarIE(n.Emit.IE, n.Emit.EnderEmit.UF), "209-Rejeição: IE do emitente inválida ");
        // Only a document of 14 digits or more is tested as a CNPJ, so a CPF or an empty document
        // passes. TabelaC tests the CPF for the NF-e.
        Falha(Dig(n.Dest.CNPJCPF).size() > 13 && !ValidarCNPJ(n.Dest.CNPJCPF),
              "208-Rejeição: CNPJ do destinatário inválido");
        // Pick-up and delivery places follow the same three rules and differ only in the messages,
        // which Local takes in the order foreign code, check digit, UF.
        Local(n.Retirada, "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = "
                          "\"EX\"",
              "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
              "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");
        Local(n.Entrega, "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
                         "\"EX\"",
              "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
              "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");
        const TTransporta& tr = n.Transp.Transporta;
        // The number of digits tells which document the carrier gave: 14 or more is tested here as
        // a CNPJ, 11 or fewer in the next rule as a CPF. A blank one is left alone by both.
        Falha(!Branco(tr.CNPJCPF) && Dig(tr.CNPJCPF).size() > 13 && !ValidarCNPJ(tr.CNPJCPF),
              "542-Rejeição: CNPJ do Transportador inválido");
        Falha(!Branco(tr.CNPJCPF) && Dig(tr.CNPJCPF).size() <= 11 && !ValidarCPF(tr.CNPJCPF),
              "543-Rejeição: CPF do Transportador inválido");
        Falha(!Branco(tr.IE) && Branco(tr.UF), "559-Rejeição: UF do Transportador não informada");
        // The IE is checked against its UF. When the UF is blank, rule 559 above has already
        // reported it, and this rule still runs with the blank UF.
        Falha(!Branco(tr.IE) && !ValidarIE(tr.IE, tr.UF), "544-Rejeição: IE do Transportador inválida");
    }

    // An untouched place, with no UF and no municipality name, passes all three rules, since the
    // group is optional.
    void Local(const TLocal& l, std::string_view m1, std::string_view m2, std::string_view m3) {
        Falha(l.UF == "EX" && l.cMun != 9999999, m1);
        // The check digit is tested only when the municipality name is filled, and not for "EX",
        // whose 9999999 is a fixed code.
        Falha(l.UF != "EX" && !l.xMun.empty() && !ValidarCodigoMunicipio(l.cMun), m2);
        // "EX" expects 99, the first two digits of 9999999. A place in "EX" with 3550308 thus
        // fails here as well as in the first rule, while one with code 0 fails only the first.
        Falha(!l.UF.empty() && l.cMun > 0 && DoisPrimeiros(l.cMun) != (l.UF == "EX" ? 99 : CodigoUF(l.UF)), m3);
    }

    // What an NFC-e may not carry or must have. Home delivery is the exception running through
    // this group: it lifts the bans on a sale away from the shop, on freight and on carrier data,
    // and brings demands of its own.
    void TabelaB() {
        const TpcnTipoEmissao t = n.Ide.tpEmis;
        const bool domicilio = n.Ide.indPres == pcEntregaDomicilio;
        // The ten minutes count back from R, which is already five minutes ahead of the clock. At
        // 10:00 R is 10:05, so a note issued before 09:55 is late. Offline types are left out,
        // because they are sent after issue by nature.
        Falha(n.Ide.dEmi < R - 10.0 / (24 * 60) && (t == teNormal || t == teSCAN || t == teSVCAN || t == teSVCRS),
              "704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
        Falha(n.Ide.dSaiEnt != 0, "705-Rejeição: NFC-e com data de entrada/saída");
        Falha(n.Ide.tpNF == tnEntrada, "706-Rejeição: NFC-e para operação de entrada");
        Falha(n.Ide.idDest != doInterna, "707-NFC-e para operação interestadual ou com o exterior");
        Falha(n.Ide.tpImp != tiNFCe && n.Ide.tpImp != tiMsgEletronica, "709-Rejeição: NFC-e com formato de DANFE "
                                                                        "inválido");
        // TabelaA accepts SCAN and SVC types when the receiving service matches; for an NFC-e
        // these two rules refuse them in any case.
        Falha(t == teSCAN, "782-Rejeição: NFC-e não é autorizada pelo SCAN");
        Falha(t == teSVCAN || t == teSVCRS, "783-Rejeição: NFC-e não é autorizada pela SVC");
        Falha(n.Ide.finNFe != fnNormal, "715-Rejeição: Rejeição: NFC-e com finalidade inválida");
        Falha(n.Ide.indFinal == cfNao, "716-Rejeição: NFC-e em operação não destinada a consumidor final");
        Falha(n.Ide.indPres != pcPresencial && !domicilio, "717-Rejeição: NFC-e em operação não presencial");
        Falha(domicilio && n.Emit.EnderEmit.UF == "XX", "785-Rejeição: NFC-e com entrega a domicílio não permitida "
                                                        "pela UF");
        Falha(n.Ide.NFref.Count() > 0, "708-Rejeição: NFC-e não pode referenciar documento fiscal");
        Falha(!Branco(n.Emit.IEST), "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
        // One address is enough, either the delivery place or the recipient's own. The street
        // stands for the whole address.
        Falha(domicilio && Branco(n.Entrega.xLgr) && Branco(n.Dest.EnderDest.xLgr),
              "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
        Falha(n.Dest.indIEDest != inNaoContribuinte, "789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
        Falha(!Branco(n.Dest.IE), "729-Rejeição: NFC-e com informação da IE do destinatário");
        Falha(!Branco(n.Dest.ISUF), "730-Rejeição: NFC-e com Inscrição Suframa");
        const TTransporta& tr = n.Transp.Transporta;
        Falha(n.Transp.modFrete != mfSemFrete && !domicilio, "753-Rejeição: NFC-e com Frete");
        // The next rule is the reverse of this one: without home delivery no carrier field may be
        // filled, with it the document and the name become compulsory.
        Falha(!domicilio && (!Branco(tr.CNPJCPF) || !Branco(tr.xNome) || !Branco(tr.IE) || !Branco(tr.xEnder) ||
                             !Branco(tr.xMun) || !Branco(tr.UF)),
              "754-Rejeição: NFC-e com dados do Transportador");
        Falha(domicilio && (Branco(tr.CNPJCPF) || Branco(tr.xNome)),
              "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
        const TretTransp& rt = n.Transp.retTransp;
        // Numeric fields have no separate mark for "not informed", so zero counts as absent and
        // only a value above zero shows that the group was used.
        Falha(rt.vServ > 0 || rt.vBCRet > 0 || rt.pICMSRet > 0 || rt.vICMSRet > 0 || !Branco(rt.CFOP) ||
                  rt.cMunFG > 0,
              "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
        const TveicTransp& v = n.Transp.veicTransp;
        Falha(!Branco(v.placa) || !Branco(v.UF) || !Branco(v.RNTC), "756-Rejeição: NFC-e com dados do veículo de "
                                                                     "Transporte");
        Falha(n.Transp.Reboque.Count() > 0, "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
        Falha(!Branco(n.Transp.vagao), "758-Rejeição: NFC-e com dados do Vagão de Transporte");
        Falha(!Branco(n.Transp.balsa), "759-Rejeição: NFC-e com dados da Balsa de Transporte");
        const TFat& f = n.Cobr.Fat;
        Falha(!Branco(f.nFat) || f.vOrig > 0 || f.vDesc > 0 || f.vLiq > 0 || n.Cobr.Dup.Count() > 0,
              "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
        Falha(n.pag.Count() == 0, "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
        // The three trimmed texts are joined so that a single test finds whether any of them holds
        // something.
        Falha(!(rtl::Trim(n.compra.xNEmp) + rtl::Trim(n.compra.xPed) + rtl::Trim(n.compra.xCont)).empty(),
              "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
        Falha(!Branco(n.cana.safra) || !Branco(n.cana.ref) || n.cana.fordia.Count() > 0 || n.cana.deduc.Count() > 0,
              "763-Rejeição: NFC-e com dados de aquisição de Cana");
    }

    // Rules of the NF-e alone. Two early returns split it: the part after the first applies from
    // version 4 on, the part after the second only to normal and complementary notes. A new rule
    // must be placed with those in mind.
    void TabelaC() {
        const double V = n.infNFe.Versao;
        const TIde& i = n.Ide;
        // The exit date is optional and 0 means not informed, hence the first test here and in the
        // next two rules. The limit is 30 days to either side of R.
        Falha(i.dSaiEnt != 0 && i.dSaiEnt - R > 30, "504-Rejeição: Data de Entrada/Saída posterior ao permitido");
        Falha(i.dSaiEnt != 0 && R - i.dSaiEnt > 30, "505-Rejeição: Data de Entrada/Saída anterior ao permitido");
        Falha(i.dSaiEnt != 0 && i.dSaiEnt < i.dEmi, "506-Rejeição: Data de Saída menor que a Data de Emissão");
        Falha(i.tpImp == tiNFCe || i.tpImp == tiMsgEletronica, "710-Rejeição: NF-e com formato de DANFE inválido");
        Falha(i.tpEmis == teOffLine, "711-Rejeição: NF-e com contingência off-line");
        const bool complementar = i.finNFe == fnComplementar;
        Falha(complementar && i.NFref.Count() == 0, "254-Rejeição: NF-e complementar não possui NF referenciada");
        Falha(complementar && i.NFref.Count() > 1, "255-Rejeição: NF-e complementar possui mais de uma NF "
                                                   "referenciada");
        // With exactly one reference, index 0 exists. The cases of none or several have their own
        // messages above and skip this block.
        if (complementar && i.NFref.Count() == 1) {
            const auto& r = i.NFref[0];
            // The documents are compared as written, punctuation included, so both must use the
            // same form. An empty reference is not tested, since the reference may be of the other
            // kind, RefNFP.
            const bool cnpjNF = !r.RefNF.CNPJ.empty() && r.RefNF.CNPJ != n.Emit.CNPJCPF;
            const bool cnpjNFP = !cnpjNF && !r.RefNFP.CNPJCPF.empty() && r.RefNFP.CNPJCPF != n.Emit.CNPJCPF;
            Falha(cnpjNF || cnpjNFP, "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF "
                                     "Referenciada");
            const int uf = CodigoUF(n.Emit.EnderEmit.UF);
            // A number above zero shows that this kind of reference is in use; without that test,
            // the cUF of an unused group would be compared too.
            const bool ufNF = r.RefNF.nNF > 0 && r.RefNF.cUF != uf;
            const bool ufNFP = !ufNF && r.RefNFP.nNF > 0 && r.RefNFP.cUF != uf;
            Falha(ufNF || ufNFP, "678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
        }
        Falha(i.finNFe == fnDevolucao && i.NFref.Count() == 0, "321-Rejeição: NF-e devolução não possui NF "
                                                               "referenciada");
        Falha(i.indPres == pcEntregaDomicilio, "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
        const std::string d = Dig(n.Dest.CNPJCPF);
        Falha(!d.empty() && d.size() <= 11 && !ValidarCPF(n.Dest.CNPJCPF), "237-Rejeição: CPF do destinatário "
                                                                           "inválido");
        Falha(i.idDest == doInterestadual && Branco(n.Dest.CNPJCPF),
              "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
        // A foreign identification in an internal operation is allowed when the buyer is a final
        // consumer, such as a visitor buying in person.
        Falha(i.idDest == doInterna && !Branco(n.Dest.idEstrangeiro) && i.indFinal != cfConsumidorFinal,
              "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final");
        Falha(Branco(n.Dest.xNome), "724-Rejeição: NF-e sem o nome do destinatário");
        Falha(Branco(n.Dest.EnderDest.xLgr), "726-Rejeição: NF-e sem a informação de endereço do destinatário");
        Falha(n.Dest.EnderDest.UF == "EX" && n.Dest.EnderDest.cMun != 9999999,
              "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior");
        Falha(i.idDest == doExterior && n.Dest.EnderDest.UF != "EX", "727-Rejeição: Operação com Exterior e UF "
                                                                      "diferente de EX");
        Falha(i.idDest == doInterestadual && n.Dest.EnderDest.UF == "EX",
              "771-Rejeição: Operação Interestadual e UF de destino com EX");
        // A buyer from another state may shop in person, so a different UF is accepted for an
        // on-site sale and refused for the other forms of presence.
        Falha(i.idDest == doInterna && n.Dest.EnderDest.UF != n.Emit.EnderEmit.UF && i.indPres != pcPresencial,
              "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial");
        Falha(i.idDest == doExterior && n.Dest.indIEDest != inNaoContribuinte,
              "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
        // The payment group turns from forbidden to compulsory at version 4, so exactly one of the
        // next two rules can apply to a note. The margin allows for the inexactness of double.
        const bool v4 = V >= 4 - 1e-9;
        Falha(v4 && n.pag.Count() == 0, "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
        Falha(!v4 && n.pag.Count() > 0, "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
        if (!v4) return;
        Falha(i.indPres == pcPresencialForaEstabelecimento && i.NFref.Count() == 0,
              "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
              "referenciada");
        const TveicTransp& v = n.Transp.veicTransp;
        Falha(i.idDest == doInterestadual &&
                  (!Branco(v.placa) || !Branco(v.UF) || !Branco(v.RNTC) || n.Transp.Reboque.Count() > 0),
              "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");
        // Returns, adjustments and other purposes stop here: the invoice and its instalments are
        // not checked for them.
        if (i.finNFe != fnNormal && !complementar) return;
        const TFat& f = n.Cobr.Fat;
        Falha(f.vDesc > f.vOrig, "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
        // With original 100.00 and discount 5.00 the net must be exactly 95.00. A note without an
        // invoice passes, as all three are zero.
        Falha(f.vLiq != f.vOrig - f.vDesc, "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o "
                                           "Valor do Desconto");
        // The time of day is dropped so that an instalment due on the day of issue passes: a due
        // date at midnight would otherwise fall before an issue at 10:30.
        const rtl::TDateTime emissao = std::floor(i.dEmi);
        // Starting from the issue date lets the first instalment go through the same order rule as
        // the others. One due before the issue therefore gets both messages, 894 and 867.
        rtl::TDateTime anterior = emissao;
        Currency soma;
        for (int k = 0; k < n.Cobr.Dup.Count(); ++k) {
            const auto& d2 = n.Cobr.Dup[k];
            Falha(d2.nDup.empty(), "857-Rejeição: Número da parcela inválido ou não informado");
            Falha(d2.dVenc < emissao, "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data "
                                      "de Emissão");
            // Equal due dates are accepted; only going backwards fails.
            Falha(d2.dVenc < anterior, "867-Rejeição: Data de vencimento da parcela não informada ou menor que a "
                                       "Data de vencimento da parcela anterior");
            // Moves on even after a failure, so each instalment is compared with the one just
            // before it, not with the latest date seen.
            anterior = d2.dVenc;
            soma += d2.vDup;
        }
        // Fails when the instalments add up to less than the invoice: for 300.00, three of 99.99
        // make 299.97 and fail, while three of 100.01 pass. The value kept for the note is the net
        // when filled, otherwise original minus discount. This is the rule for which
        // DiferencasDeTotaisNFe runs this group.
        if (n.Cobr.Dup.Count() > 0)
            Confere((f.vLiq > 0 && f.vLiq > soma) || soma < f.vOrig - f.vDesc,
                    "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", "vLiq",
                    f.vLiq > 0 ? f.vLiq : f.vOrig - f.vDesc, soma, "pela soma das duplicatas (vDup)");
    }

    // Each authorised document meets one test only, chosen by its digits: up to 11 as a CPF, an
    // empty one included, and more as a CNPJ.
    void TabelaD() {
        for (int k = 0; k < n.autXML.Count(); ++k) {
            const std::string& doc = n.autXML[k].CNPJCPF;
            const std::string d = rtl::Trim(Dig(doc));
            Falha(d.size() <= 11 && !ValidarCPF(doc), "325-Rejeição: CPF autorizado para download inválido");
            Falha(d.size() > 11 && !ValidarCNPJ(doc), "323-Rejeição: CNPJ autorizado para download inválido");
        }
    }

    // Walks the items once, checking each and adding up its values, and afterwards compares the
    // sums with the totals in the note. The comparisons must stay after the loop, because the sums
    // and the three flags are complete only then.
    void Itens() {
        const bool nfce = n.Ide.modelo == 65;
        const bool v4 = n.infNFe.Versao >= 4 - 1e-9;
        const bool normal = n.Ide.finNFe == fnNormal;
        Currency sTotTrib, sFrete, sSeg, sOutro, sDesc, sII, sIPI, sIPIDevol, sDeson, sPIS, sCOFINS, sPISServ,
            sCOFINSServ, sBC, sICMS, sBCST, sST, sFCP, sFCPST, sFCPSTRet, sMonoReten, sPISST, sCOFINSST, sProd;
        // One item is enough to raise each flag, and it then holds for the whole note. They choose
        // the formula of the total, switch off rule 610 and switch off rule 772, in that order.
        bool faturamentoDireto = false, importacao = false, combustivelOutraUF = false;
        for (int k = 0; k < n.Det.Count(); ++k) {
            const TDetCollectionItem& it = n.Det[k];
            const TProd& p = it.Prod;
            const TImposto& imp = it.Imposto;
            const TICMS& icms = imp.ICMS;
            const int ni = p.nItem;
            // A service is told by the NCM "00" or by a service list code. This decides which PIS
            // and COFINS totals the item goes to, whether its NCM must have 8 characters and
            // whether its value enters the product total.
            const bool servico = rtl::Trim(p.NCM) == "00" || !rtl::Trim(imp.ISSQN.cListServ).empty();
            FalhaItem(!servico && rtl::Length(rtl::Trim(p.NCM)) < 8,
                      "777-Rejeição: Obrigatória a informação do NCM completo [nItem: ", ni);
            if (nfce) ItensNFCe(it);
            // One cent of difference is allowed for rounding. 3 units at 3.333 make 9.999: a
            // product value of 10.00 passes and 10.02 fails. The product is computed in double to
            // keep the decimals of the unit price, and rounded half up only for the value kept.
            Confere(normal && Difere(p.vUnCom * p.qCom.ToDouble(), p.vProd.ToDouble(), 0.01),
                    "629-Rejeição: Valor do Produto difere do produto Valor Unitário de Comercialização e "
                    "Quantidade Comercial [nItem: ",
                    "vProd", p.vProd, Currency::FromDoubleHalfUp(p.vUnCom * p.qCom.ToDouble()),
                    "por qCom × vUnCom", ni);
            Confere(normal && Difere(p.vUnTrib * p.qTrib.ToDouble(), p.vProd.ToDouble(), 0.01),
                    "630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação e Quantidade "
                    "Tributável [nItem: ",
                    "vProd", p.vProd, Currency::FromDoubleHalfUp(p.vUnTrib * p.qTrib.ToDouble()),
                    "por qTrib × vUnTrib", ni);
            // The base times rate test covers these four CST; for the others the amount is not
            // recomputed. The rate is a percentage, so 18 over a base of 200.00 must give 36.00,
            // within one cent.
            const bool cstBase = icms.CST == cst00 || icms.CST == cst10 || icms.CST == cst20 || icms.CST == cst70;
            Confere(normal && cstBase &&
                        Difere(icms.pICMS.ToDouble() / 100 * icms.vBC.ToDouble(), icms.vICMS.ToDouble(), 0.01),
                    "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ", "vICMS", icms.vICMS,
                    Currency::FromDoubleHalfUp(icms.pICMS.ToDouble() / 100 * icms.vBC.ToDouble()), "por vBC × pICMS",
                    ni);
            FalhaItem(icms.motDesICMS == mdiSuframa && n.Dest.ISUF.empty(),
                      "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: ", ni);
            const TISSQN& iss = imp.ISSQN;
            // Any filled ISSQN field counts as a service taxed by the municipality, and the issuer
            // then needs the municipal registration.
            FalhaItem(n.Emit.IM.empty() && (iss.vBC > 0 || iss.vAliq > 0 || iss.vISSQN > 0 || iss.cMunFG > 0 ||
                                            !iss.cListServ.empty()),
                      "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: ", ni);
            FalhaItem(iss.cMunFG > 0 && !ValidarCodigoMunicipio(iss.cMunFG),
                      "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ", ni);
            if (v4) ItensV4(it);

            // True when the item takes part in the note's total. The sums just below take every
            // item; those inside the condition further on skip items left out of the total.
            const bool noTotal = p.IndTot == itSomaTotalNFe;
            sTotTrib += imp.vTotTrib;
            sFrete += p.vFrete;
            sSeg += p.vSeg;
            sOutro += p.vOutro;
            sDesc += p.vDesc;
            sII += imp.II.vII;
            sIPI += imp.IPI.vIPI;
            sIPIDevol += it.vIPIDevol;
            sDeson += icms.vICMSDeson;
            (servico ? sPISServ : sPIS) += imp.PIS.vPIS;
            (servico ? sCOFINSServ : sCOFINS) += imp.COFINS.vCOFINS;
            if (noTotal) {
                sBC += icms.vBC;
                sICMS += icms.vICMS;
                sBCST += icms.vBCST;
                sST += icms.vICMSST;
                sFCP += icms.vFCP;
                sFCPST += icms.vFCPST;
                sFCPSTRet += icms.vFCPSTRet;
                sMonoReten += icms.vICMSMonoReten;
                // PIS-ST, like COFINS-ST in the next line, enters the sum only when the item says
                // that it is part of the note's total. An amount without that mark is left out of
                // T.
                if (imp.PISST.indSomaPISST == ispPISSTCompoe) sPISST += imp.PISST.vPIS;
                if (imp.COFINSST.indSomaCOFINSST == iscCOFINSSTCompoe) sCOFINSST += imp.COFINSST.vCOFINS;
                // The value of a service reaches the total through vServ, so adding it here would
                // count it twice. Adjustment notes are the exception and add it to the products.
                if (!servico || n.Ide.finNFe == fnAjuste) sProd += p.vProd;
            }
            if (p.veicProd.tpOP == toFaturamentoDireto) faturamentoDireto = true;
            // The emptiness test comes first because the first character is read next. A CFOP
            // beginning with 3 marks an import.
            if (!p.CFOP.empty() && p.CFOP[0] == '3') importacao = true;
            // Fuel consumed in a state other than the issuer's makes the operation interstate even
            // when the recipient is in the issuer's state, so rule 772 is skipped for the note.
            if (v4 && !p.comb.UFcons.empty() && p.comb.UFcons != n.Emit.EnderEmit.UF) combustivelOutraUF = true;
        }
        if (!combustivelOutraUF)
            Falha(n.Ide.idDest == doInterestadual && n.Dest.EnderDest.UF == n.Emit.EnderEmit.UF &&
                      n.Dest.CNPJCPF != n.Emit.CNPJCPF && n.Entrega.UF == n.Emit.EnderEmit.UF,
                  "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
        const TICMSTot& K = n.Total.ICMSTot;
        const TISSQNtot& I = n.Total.ISSQNtot;
        // Taken from the note's own service total, not added up from the items.
        const Currency sServ = I.vServ;
        // Direct billing leaves out ICMS-ST, FCP-ST, single-phase retained ICMS and returned IPI.
        // With products 100.00, ICMS-ST 10.00, freight 5.00 and discount 3.00, T is 112.00
        // normally and 102.00 in direct billing.
        const Currency T = faturamentoDireto
                               ? sProd + sFrete + sSeg + sOutro + sII + sIPI + sServ + sPISST + sCOFINSST - (sDesc + sDeson)
                               : sProd + sST + sFrete + sSeg + sOutro + sII + sIPI + sServ + sFCPST + sMonoReten +
                                     sIPIDevol + sPISST + sCOFINSST - (sDesc + sDeson);
        const bool nfe = n.Ide.modelo == 55;
        // Currency values are compared exactly: one cent of difference from the items fails. The
        // lines that follow work the same way except where they call Difere.
        Confere(sBC != K.vBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens", "vBC", K.vBC, sBC, "pela soma dos itens");
        Confere(sICMS != K.vICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens", "vICMS", K.vICMS, sICMS, "pela soma dos itens");
        Confere(sDeson != K.vICMSDeson, "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens", "vICMSDeson", K.vICMSDeson, sDeson, "pela soma dos itens");
        Confere(sBCST != K.vBCST, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens", "vBCST", K.vBCST, sBCST, "pela soma dos itens");
        Confere(sST != K.vST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens", "vST", K.vST, sST, "pela soma dos itens");
        // The tolerance is just under one cent, so a difference of 0.01 still fails.
        Confere(Difere(sProd.ToDouble(), K.vProd.ToDouble(), 0.009),
                "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens", "vProd", K.vProd, sProd,
                "pela soma dos itens");
        Confere(sFrete != K.vFrete, "535-Rejeição: Total do Frete difere do somatório dos itens", "vFrete", K.vFrete, sFrete, "pela soma dos itens");
        Confere(sSeg != K.vSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens", "vSeg", K.vSeg, sSeg, "pela soma dos itens");
        Confere(sDesc != K.vDesc, "537-Rejeição: Total do Desconto difere do somatório dos itens", "vDesc", K.vDesc, sDesc, "pela soma dos itens");
        Confere(sII != K.vII, "601-Rejeição: Total do II difere do somatório dos itens", "vII", K.vII, sII, "pela soma dos itens");
        Confere(sIPI != K.vIPI, "538-Rejeição: Total do IPI difere do somatório dos itens", "vIPI", K.vIPI, sIPI, "pela soma dos itens");
        // PIS and COFINS are split in two: this total takes the goods, and the services are
        // compared further down with the ISSQN totals.
        Confere(sPIS != K.vPIS, "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS", "vPIS", K.vPIS, sPIS, "pela soma dos itens");
        Confere(sCOFINS != K.vCOFINS, "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
                "vCOFINS", K.vCOFINS, sCOFINS, "pela soma dos itens");
        Confere(sOutro != K.vOutro, "604-Rejeição: Total do vOutro difere do somatório dos itens", "vOutro", K.vOutro, sOutro, "pela soma dos itens");
        Confere(sPISServ != I.vPIS, "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN", "vPIS", I.vPIS, sPISServ, "pela soma dos itens");
        Confere(sCOFINSServ != I.vCOFINS,
                "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN", "vCOFINS", I.vCOFINS,
                sCOFINSServ, "pela soma dos itens");
        Confere(sFCP != K.vFCP, "861-Rejeição: Total do FCP difere do somatório dos itens", "vFCP", K.vFCP, sFCP, "pela soma dos itens");
        // This total and the two marked nfe after it are compared for model 55 only; the plain FCP
        // above is compared for both models.
        Confere(nfe && sFCPST != K.vFCPST, "862-Rejeição: Total do FCP ST difere do somatório dos itens", "vFCPST", K.vFCPST, sFCPST, "pela soma dos itens");
        Confere(nfe && sFCPSTRet != K.vFCPSTRet,
                "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos "
                "itens",
                "vFCPSTRet", K.vFCPSTRet, sFCPSTRet, "pela soma dos itens");
        Confere(nfe && sIPIDevol != K.vIPIDevol, "863-Rejeição: Total do IPI devolvido difere do somatório dos itens", "vIPIDevol", K.vIPIDevol, sIPIDevol, "pela soma dos itens");
        // The exempted ICMS may or may not have been deducted, and both readings are accepted.
        // With T 90.00 and 10.00 exempted, a note total of 90.00 or 100.00 passes and 95.00 fails.
        // Imports are not tested. The value kept as the items' is T, with the deduction.
        Confere(!importacao && Difere(T.ToDouble(), K.vNF.ToDouble(), 0.009) &&
                    Difere((T + sDeson).ToDouble(), K.vNF.ToDouble(), 0.009),
                "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.", "vNF", K.vNF, T,
                "pela soma dos itens");
        Confere(sTotTrib != K.vTotTrib,
                "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens", "vTotTrib",
                K.vTotTrib, sTotTrib, "pela soma dos itens");
        Pagamentos();
    }

    // Extra rules per item for the NFC-e, called by Itens before the general ones. Some overlap on
    // purpose of their own messages: CST 51 gives both 766 and 740.
    void ItensNFCe(const TDetCollectionItem& it) {
        const TProd& p = it.Prod;
        const TImposto& imp = it.Imposto;
        const TICMS& icms = imp.ICMS;
        const int ni = p.nItem;
        const TpcnCSOSNIcms o = icms.CSOSN;
        FalhaItem(o == csosn101 || o == csosn201 || o == csosn202 || o == csosn203,
                  "383-Rejeição: NFC-e Item com CSOSN indevido [nItem: ", ni);
        const TpcnCSTIcms c2 = icms.CST;
        FalhaItem(c2 == cst10 || c2 == cst30 || c2 == cst50 || c2 == cst51 || c2 == cst70,
                  "766-Rejeição: NFC-e Item com CST indevido [nItem: ", ni);
        const std::string cfop = Dig(p.CFOP);
        // The empty case needs its own test, because find returns position 0 for an empty text and
        // would accept it.
        FalhaItem(cfop.empty() ||
                      std::string_view("XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933,5949").find(cfop) ==
                          std::string_view::npos,
                  "725-Rejeição: NFC-e com CFOP inválido [nItem: ", ni);
        FalhaItem(p.IndTot == itNaoSomaTotalNFe, "774-Rejeição: NFC-e com indicador de item não participante do "
                                                 "total [nItem: ",
                  ni);
        FalhaItem(!p.veicProd.chassi.empty(), "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", ni);
        FalhaItem(p.med.Count() > 0, "737-Rejeição: NFC-e com grupo de Medicamentos [nItem: ", ni);
        FalhaItem(p.arma.Count() > 0, "738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", ni);
        FalhaItem(!p.nRECOPI.empty(), "348-Rejeição: NFC-e com grupo RECOPI [nItem: ", ni);
        FalhaItem(c2 == cst51, "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", ni);
        FalhaItem(c2 == cstPart10 || c2 == cstPart90, "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ", ni);
        const TIPI& ipi = imp.IPI;
        // Tested against zero in both directions, so a negative amount also counts as the group
        // being present, unlike the II, PIS-ST and COFINS-ST tests below.
        FalhaItem(!ipi.cEnq.empty() || ipi.vBC != 0 || ipi.qUnid != 0 || ipi.vUnid != 0 || ipi.pIPI != 0 ||
                      ipi.vIPI != 0,
                  "742-Rejeição: NFC-e com grupo do IPI [nItem: ", ni);
        const TII& ii = imp.II;
        // A CFOP beginning with 3 is enough to fail, even with no import tax amounts, and such an
        // item fails rule 725 too.
        FalhaItem(ii.vBc > 0 || ii.vDespAdu > 0 || ii.vII > 0 || ii.vIOF > 0 || (!p.CFOP.empty() && p.CFOP[0] == '3'),
                  "743-Rejeição: NFC-e com grupo do II [nItem: ", ni);
        const TPISST& ps = imp.PISST;
        FalhaItem(ps.vBc > 0 || ps.pPis > 0 || ps.qBCProd > 0 || ps.vAliqProd > 0 || ps.vPIS > 0,
                  "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ", ni);
        const TCOFINSST& cs = imp.COFINSST;
        FalhaItem(cs.vBC > 0 || cs.pCOFINS > 0 || cs.qBCProd > 0 || cs.vAliqProd > 0 || cs.vCOFINS > 0,
                  "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ", ni);
    }

    // Rules per item that apply from version 4 on, for both models: bar codes, maker, batch
    // tracking of medicines and the make-up of GLP.
    void ItensV4(const TDetCollectionItem& it) {
        const TProd& p = it.Prod;
        const int ni = p.nItem;
        // True for a real code. "SEM GTIN" is the declared absence of one, so it is not sent to
        // the digit and prefix checks.
        auto gtin = [](const std::string& s) { return !Branco(s) && rtl::Trim(s) != "SEM GTIN"; };
        // The exact opposite of gtin: blank or "SEM GTIN". Used together, they find a pair where
        // one unit has a code and the other does not.
        auto semGtin = [](const std::string& s) { return rtl::Trim(s).empty() || rtl::Trim(s) == "SEM GTIN"; };
        const bool ean = gtin(p.cEAN), eanTrib = gtin(p.cEANTrib);
        FalhaItem(ean && !ValidarGTIN(p.cEAN), "611-Rejeição: GTIN (cEAN) inválido [nItem: ", ni);
        FalhaItem(ean && !ValidarPrefixoGTIN(p.cEAN), "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ", ni);
        FalhaItem(ean && semGtin(p.cEANTrib), "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade "
                                              "tributável [nItem: ",
                  ni);
        FalhaItem(eanTrib && !ValidarGTIN(p.cEANTrib), "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido "
                                                       "[nItem: ",
                  ni);
        FalhaItem(eanTrib && !ValidarPrefixoGTIN(p.cEANTrib),
                  "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ", ni);
        FalhaItem(eanTrib && semGtin(p.cEAN), "886-Rejeição: GTIN da unidade tributável informado, mas não informado "
                                              "o GTIN [nItem: ",
                  ni);
        // Blank is refused, but "SEM GTIN" passes: the absence must be declared.
        FalhaItem(Branco(p.cEAN), "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ", ni);
        FalhaItem(p.indEscala == ieNaoRelevante && p.CNPJFab.empty(),
                  "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do "
                  "Fabricante [nItem: ",
                  ni);
        FalhaItem(!p.CNPJFab.empty() && !ValidarCNPJ(p.CNPJFab), "489-Rejeição: CNPJFab informado inválido (DV ou "
                                                                 "zeros) [nItem: ",
                  ni);
        // Governs three rules below: the taxable unit must be KG, in either case of letters; the
        // percentages must add up to 100; and for other products no percentage may be filled.
        const bool glp = p.comb.cProdANP == 210203001;
        FalhaItem(glp && rtl::UpperCase(p.uTrib) != "KG", "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível "
                                                          "com produto informado [nItem: ",
                  ni);
        for (int k = 0; k < p.rastro.Count(); ++k) {
            const auto& r = p.rastro[k];
            FalhaItem(r.dFab > n.Ide.dEmi, "877-Rejeição: Data de fabricação maior que a data de processamento "
                                           "[nItem: ",
                      ni);
            // Both dates on the same moment are accepted; only manufacture after expiry fails.
            FalhaItem(r.dFab > r.dVal, "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ",
                      ni);
        }
        // With one of these CFOP a medicine may go without batch data. The item's CFOP must match
        // in full, as written.
        static constexpr std::string_view cfopsSemRastro[] = {"5922", "6922", "5118", "6118",
                                                              "5119", "6119", "5120", "6120"};
        for (int k = 0; k < p.med.Count(); ++k) {
            if (p.med[k].cProdANVISA.empty()) continue;
            const TpcnFinalidadeNFe f = n.Ide.finNFe;
            bool cfopExcecao = false;
            for (auto c2 : cfopsSemRastro)
                if (p.CFOP == c2) cfopExcecao = true;
            // Batch data are required for a medicine only in an outgoing note that is not
            // complementary, adjustment or return, was not sold by internet or telephone and has
            // no excepted CFOP. Each medicine entry of the item with an ANVISA code adds its own
            // message.
            FalhaItem(p.rastro.Count() == 0 && f != fnComplementar && f != fnAjuste && f != fnDevolucao &&
                          n.Ide.indPres != pcInternet && n.Ide.indPres != pcTeleatendimento && !cfopExcecao &&
                          n.Ide.tpNF == tnSaida,
                      "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: ",
                      ni);
        }
        FalhaItem(!glp && (p.comb.pGLP > 0 || p.comb.pGNn > 0 || p.comb.pGNi > 0),
                  "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente "
                  "de GLP [nItem: ",
                  ni);
        // The sum must be exactly 100: 60, 25 and 15 pass, while three times 33.33 make 99.99 and
        // fail.
        FalhaItem(glp && p.comb.pGLP + p.comb.pGNn + p.comb.pGNi != Currency(100),
                  "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 "
                  "[nItem: ",
                  ni);
    }

    // Compares the payments with the total written in the note, not with the one recomputed in
    // Itens. The version and the model decide which rules apply.
    void Pagamentos() {
        const bool nfce = n.Ide.modelo == 65;
        const bool v4 = n.infNFe.Versao >= 4 - 1e-9;
        const Currency vNF = n.Total.ICMSTot.vNF;
        Currency soma;
        for (int k = 0; k < n.pag.Count(); ++k) soma += n.pag[k].vPag;
        // Before version 4 the NFC-e must be paid to the exact amount, with change left out of the
        // account. The NF-e of those versions has no payment rule here, since TabelaC refuses the
        // group altogether.
        if (nfce && !v4) {
            Falha(soma != vNF, "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
            return;
        }
        if (!v4) return;
        const Currency troco = n.pag.vTroco;
        const TpcnFinalidadeNFe f = n.Ide.finNFe;
        if (f == fnNormal || f == fnComplementar) {
            if (nfce) {
                // Gathered over the whole list first, so that several such payments give one
                // message.
                bool semPagamento = false;
                for (int k = 0; k < n.pag.Count(); ++k)
                    if (n.pag[k].tPag == fpSemPagamento) semPagamento = true;
                Falha(semPagamento, "899-Rejeição: Informado incorretamente o campo meio de pagamento");
                // Being underpaid is an error for the NFC-e only; an NF-e may carry payments below
                // its total.
                Falha(vNF > soma, "865-Rejeição: Total dos pagamentos menor que o total da nota");
            }
            // A total of 87.50 paid with 100.00 needs change of 12.50. Change of 0 fails here, and
            // change of 10.00 fails in the next rule. Change given with an exact payment fails
            // there as well.
            Falha(troco == 0 && vNF < soma, "866-Rejeição: Ausência de troco quando o valor dos pagamentos "
                                            "informados for maior que o total da nota");
            Falha(troco > 0 && vNF != soma - troco, "869-Rejeição: Valor do troco incorreto");
        } else if (f == fnDevolucao || f == fnAjuste) {
            // Returns and adjustments move no money, so each payment must say "no payment"; the
            // message repeats for each one that does not.
            for (int k = 0; k < n.pag.Count(); ++k)
                Falha(n.pag[k].tPag != fpSemPagamento, "871-Rejeição: O campo Meio de Pagamento deve ser preenchido "
                                                       "com a opção Sem Pagamento");
        }
    }

private:
    const TNFe& n;
    const TRecepcaoRegrasNFe& c;
    // The moment against which delays and future dates are measured. FalhasRegrasNegocioNFe adds a
    // tolerance to it, while DiferencasDeTotaisNFe uses the issue date.
    rtl::TDateTime R;
};

}  // namespace

// Returns an empty text when the note passes. A model other than 55 and 65 still goes through the
// common rules and the items.
std::string FalhasRegrasNegocioNFe(const TNFe& nfe, const TRecepcaoRegrasNFe& recepcao) {
    // R: the moment of receipt, with the authorities' five minutes of tolerance.
    const rtl::TDateTime R = recepcao.Agora + 5.0 / (24 * 60);
    TRegras regras(nfe, recepcao, R);
    regras.TabelaA();
    if (nfe.Ide.modelo == 65) regras.TabelaB();
    if (nfe.Ide.modelo == 55) regras.TabelaC();
    regras.TabelaD();
    regras.Itens();
    // E is a member of a local object, so without the move the text would be copied on return.
    return std::move(regras.E);
}

std::vector<TDiferencaDeTotalNFe> DiferencasDeTotaisNFe(const TNFe& nfe) {
    // Only the rules that hold values to the items are kept: the receipt's
    // moment and the authority's environment are no matter of theirs.
    TRecepcaoRegrasNFe recepcao;
    // With the receipt set to the issue date no clock is involved, and the result depends on the
    // note alone. The other receipt fields stay at their defaults, as neither group called below
    // reads them.
    recepcao.Agora = nfe.Ide.dEmi;
    TRegras regras(nfe, recepcao, nfe.Ide.dEmi);
    // Run for the instalment rule, the one in that group that goes through Confere. Its other
    // failures go to E, which is dropped here.
    if (nfe.Ide.modelo == 55) regras.TabelaC();
    regras.Itens();
    return std::move(regras.Diferencas);
}

// Collects the receipt data from the component's settings, runs the rules and keeps the text for
// ErroRegrasdeNegocios. Each call replaces the earlier result, so a corrected note ends with an
// empty text.
bool NotaFiscal::ValidarRegrasdeNegocios() {
    const TConfiguracoesNFe& c = FComponente.Configuracoes();
    TRecepcaoRegrasNFe recepcao;
    recepcao.FormaEmissao = c.Geral().FormaEmissao;
    recepcao.Ambiente = c.WebServices().Ambiente;
    recepcao.UFCodigo = c.WebServices().UFCodigo();
    // Now in the configured time zone: the clock the note is written in.
    recepcao.Agora = DataHoraFusoConfigurado(FComponente);
    std::string e = FalhasRegrasNegocioNFe(*FNFe, recepcao);
    // The heading with the note's number goes in only after a failure; put in always, it would
    // make the text never empty and the result never true.
    if (!e.empty()) e = "Erro(s) nas Regras de negócios da nota: " + std::to_string(FNFe->Ide.nNF) + "\r\n" + e;
    FErroRegrasdeNegocios = e;
    return e.empty();
}

// Checks the whole list without stopping at the first failure, so that the user sees the errors of
// all notes together. An empty list is valid.
bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& erros) {
    erros.clear();
    bool ok = true;
    for (auto& n : FItens)
        if (!n->ValidarRegrasdeNegocios()) {
            ok = false;
            // A text already present in erros is not added again; the result is false all the
            // same.
            if (erros.find(n->ErroRegrasdeNegocios()) == std::string::npos) erros += n->ErroRegrasdeNegocios() + "\r\n";
        }
    return ok;
}

}  // namespace quarv
