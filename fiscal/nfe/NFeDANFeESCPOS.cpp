/*
 * Composes the printed NFC-e, its cancellation and the number-voiding receipt as tagged text for a
 * receipt printer. The Montar methods append blocks to the printer's Buffer, or return text that a
 * caller appends, and Imprimir then sends the whole. FpNFe, set at the start of a print, is the
 * note the blocks read, so it must be in place before a block that uses it. W() and C() go
 * together: the first gives the columns of the font the second selects. If a block throws, the
 * entry method empties Buffer and passes the exception on.
 */
#include "fiscal/nfe/NFeDANFeESCPOS.h"

#include <algorithm>
#include <cmath>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

using rtl::Currency;

// n / 2 to the nearest integer, halves to the even neighbour.
int EscMetade(int n) { return static_cast<int>(std::nearbyint(n / 2.0)); }

// A mask such as "-,0.00" puts a literal sign before a positive amount, which is how discounts
// show as negative and charges with a plus.
std::string EscValor(Currency v, std::string_view mascara = ",0.00") { return rtl::FormatFloat(mascara, v.ToDouble()); }
std::string EscDataHora(rtl::TDateTime t) { return rtl::DateTimeToStr(t); }
std::string EscZeros(int v, int n) { return rtl::Format("%.*d", {n, v}); }
// Cutting before padding gives exactly n characters, so a long value cannot push the columns after
// it.
std::string EscPadR(const std::string& t, int n) { return rtl::PadRight(rtl::Copy(t, 1, n), n); }
std::string EscPadL(const std::string& t, int n) { return rtl::PadLeft(rtl::Copy(t, 1, n), n); }

// t centred in n characters with the fill character (t kept as it is).
std::string EscCentro(const std::string& t, int n, char ch) {
    // An odd remainder goes to the right: 5 characters in 10 leave 2 fills before and 3 after.
    // Text longer than n gets no fill and is not cut.
    const int sobra = std::max(0, n - rtl::Length(t));
    return std::string(static_cast<size_t>(sobra / 2), ch) + t + std::string(static_cast<size_t>(sobra - sobra / 2), ch);
}

std::string EscCEP(int cep) {
    if (cep <= 0) return {};
    // The leading zero lost in the integer comes back before the split: 1234567 becomes
    // "01234-567".
    const std::string d = EscZeros(cep, 8);
    return d.substr(0, 5) + "-" + d.substr(5);
}

// Trailing blanks (and line breaks) of the whole text removed.
std::string EscSemBrancos(const std::string& t) { return rtl::TrimRight(t); }

// The trimmed parts joined by single blanks, empty ones left out.
std::string EscJuntar(std::initializer_list<std::string> partes) {
    std::vector<std::string> v;
    for (const std::string& p : partes)
        if (!rtl::Trim(p).empty()) v.push_back(rtl::Trim(p));
    return rtl::JoinStrings(v, " ");
}

std::string EscEndereco(const TEndereco& e) {
    // The number is dropped when the street is blank, since alone it would read as part of the
    // next field.
    return EscJuntar({e.xLgr, rtl::Trim(e.xLgr).empty() ? std::string() : e.nro, e.xCpl, e.xBairro, e.xMun, e.UF});
}

}  // namespace

// Columns of the font that C() selects. Both test SuportaCondensado, so text wrapped to W() must
// be printed after C() or its lines will not fit the font in use.
int TREZoNFeDANFeESCPOS::W() const {
    return SuportaCondensado ? PosPrinter->ColunasFonteCondensada() : PosPrinter->ColunasFonteNormal;
}

std::string TREZoNFeDANFeESCPOS::C() const { return SuportaCondensado ? "<c>" : ""; }

// Tells whether logo or QR code can stand beside text. It needs the condensed font, at least 48
// columns and a printer that does not list the page-mode tag as unsupported; callers also check
// their own layout option.
bool TREZoNFeDANFeESCPOS::PodeUsarModoPagina() const {
    return SuportaCondensado && PosPrinter->Colunas() >= 48 &&
           PosPrinter->TagsNaoSuportadas().find("<mp>") == std::string::npos;
}

// The note's own change wins when positive; otherwise the value set in the component's vTroco is
// used.
Currency TREZoNFeDANFeESCPOS::Troco() const { return FpNFe->pag.vTroco > Currency() ? FpNFe->pag.vTroco : vTroco; }

// Queues the text and prints nothing yet; the order of the Add calls is the order on paper.
void TREZoNFeDANFeESCPOS::Add(const std::string& entrada) { PosPrinter->Buffer.push_back(entrada); }

std::string TREZoNFeDANFeESCPOS::QuebraLinhas(const std::string& t) const {
    const std::string q = CaractereQuebraDeLinha();
    // With no break character configured the text stays as it is. With ";" configured, "a;b"
    // becomes two lines.
    if (q.empty()) return t;
    return rtl::StringReplace(t, q, "\r\n", rtl::rfReplaceAll);
}

// Called after Nota in the note prints, so a missing note is reported before the printer is
// activated.
void TREZoNFeDANFeESCPOS::PrepararImpressora() {
    if (!PosPrinter) throw rtl::Exception("Componente PosPrinter não associado");
    PosPrinter->Ativar();
}

// Chooses the note to print and keeps it in FpNFe: the one given, else the first loaded in the
// component. The pointer is not owned, so the note must outlive the printing. The flag exigirNota
// changes just the message, as a missing note throws either way.
const TNFe& TREZoNFeDANFeESCPOS::Nota(TNFe* nfe, bool exigirNota) {
    if (nfe) return *(FpNFe = nfe);
    if (!REZoNFe()) throw rtl::Exception("Componente REZoNFe não atribuído");
    if (REZoNFe()->NotasFiscais().Count() == 0) {
        if (exigirNota) throw rtl::Exception("XML da NFe não informado, obrigatório para o modelo ESCPOS");
        throw rtl::Exception("Nenhuma NF-e carregada");
    }
    return *(FpNFe = &REZoNFe()->NotasFiscais()[0].NFe());
}

std::string TREZoNFeDANFeESCPOS::NumeroNota() const {
    // Note 123 prints as "000000123" when formatted and as "123" otherwise.
    return FormatarNumeroDocumento ? EscZeros(FpNFe->Ide.nNF, 9) : std::to_string(FpNFe->Ide.nNF);
}

std::string TREZoNFeDANFeESCPOS::Logotipo() const {
    const std::string logo = rtl::Trim(Logo);
    // The file is used when it is named, exists and is a monochrome BMP. In other cases the logo
    // tag without a file takes its place, so a bad path does not stop the print.
    if (!logo.empty() && rtl::FileExists(logo) && dev::TREZoPosPrinter::ArquivoBMPMonocromatico(logo))
        return "<bmp>" + logo + "</bmp>";
    return "</lf></logo>";
}

// Writes the issuer in one of two layouts: logo at the left with the text beside it in page mode,
// or logo and lines stacked. The side layout returns early, so a change to the issuer's data has
// to be made in both.
void TREZoNFeDANFeESCPOS::MontarCabecalhoEmitente() {
    const TEmit& e = FpNFe->Emit;
    const auto& en = e.EnderEmit;
    const std::string fone = FormatarTelefone(rtl::SomenteNumeros(en.fone));
    const std::string cnpj = FormatarCPFCNPJ(e.CNPJCPF);
    if (PodeUsarModoPagina() && ImprimeLogoLateral) {
        // The text shares the paper's width with the logo, so it wraps at half the columns.
        const int w2 = EscMetade(W());
        std::string t = C();
        if (ImprimeNomeFantasia && !rtl::Trim(e.xFant).empty())
            t += dev::QuebrarLinhas("<n>" + e.xFant + " </n>", w2) + "\r\n";
        t += dev::QuebrarLinhas("<n>" + e.xNome + "</n>" + " CNPJ:" + cnpj + " IE:" + e.IE, w2);
        t += "\r\n";
        std::string end = en.xLgr;
        if (!rtl::Trim(en.nro).empty()) end += ", " + en.nro;
        end += " ";
        if (!rtl::Trim(en.xCpl).empty()) end += en.xCpl + " ";
        if (!rtl::Trim(en.xBairro).empty()) end += en.xBairro + " ";
        end += en.xMun + "-" + en.UF + " ";
        if (!rtl::Trim(en.fone).empty()) end += "<n>" + fone + "</n>";
        t += dev::QuebrarLinhas(rtl::Trim(end), w2);
        // The region's height depends on the number of lines, so both kinds of break are reduced
        // to one before splitting. A leftover carriage return or an uncounted line would spoil the
        // measure.
        const int linhas = static_cast<int>(rtl::SplitString(rtl::StringReplace(t, "\r\n", "\n", rtl::rfReplaceAll),
                                                             "\n")
                                                .size());
        // The height never goes below 250, however short the text: a computed 180 becomes 250,
        // while 300 stays.
        const int l = std::max(250, PosPrinter->CalcularAlturaTexto(linhas));
        // This call opens page mode with the logo's region, and the text's region below closes it.
        // The three additions must stay together and in this order.
        Add("</zera><mp>" + PosPrinter->ConfigurarRegiaoModoPagina(0, 0, 270, l, 0));
        Add(Logotipo());
        Add(PosPrinter->ConfigurarRegiaoModoPagina(270, 0, 325, l, 0) + t + "</mp>");
        return;
    }
    Add("</zera></ce>" + Logotipo());
    if (ImprimeNomeFantasia && !rtl::Trim(e.xFant).empty()) Add("</ce>" + C() + "<n>" + e.xFant + "</n>");
    Add("</ce>" + C() + dev::QuebrarLinhas("CNPJ: " + cnpj + " <n>" + e.xNome + "</n>", W()));
    Add("</ce>" + C() + "IE: " + rtl::Trim(e.IE));
    // Trimming the right side of a blank plus the field makes an empty complement or district
    // vanish together with its separator, so no double blanks remain.
    Add(C() + dev::QuebrarLinhas(rtl::Trim(en.xLgr) + ", " + rtl::Trim(en.nro) + rtl::TrimRight(" " + rtl::Trim(en.xCpl)) +
                                     rtl::TrimRight(" " + rtl::Trim(en.xBairro)) + " " + rtl::Trim(en.xMun) + "-" +
                                     rtl::Trim(en.UF) + " " + EscCEP(en.CEP),
                                 W()));
    // The raw field must hold at least one digit; a phone filled with "-" prints no line.
    if (!fone.empty() && !rtl::SomenteNumeros(en.fone).empty()) Add("</ce></fn>" + C() + "Fone: " + fone);
}

void TREZoNFeDANFeESCPOS::MontarTituloDANFCE() {
    Add("</ce>" + C() + "<n>" + dev::QuebrarLinhas("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", W()) +
        "</n>");
    // The "=" serves as fill and also lets the test-environment notice through. An authorised
    // production note yields empty text, and no blank line is added.
    const std::string avisos = MontarAvisosAmbienteContingencia("=", true);
    if (!rtl::Trim(avisos).empty()) Add(avisos);
}

// Builds the test-environment and contingency notices. The string f has two uses: its first
// character fills the pending line, and a single blank suppresses the test-environment notice.
// comPreenchimento chooses between full-width lines and the half-width ones of the side layout.
std::string TREZoNFeDANFeESCPOS::MontarAvisosAmbienteContingencia(const std::string& f, bool comPreenchimento) const {
    std::vector<std::string> l;
    // The stacked layout passes " " on its second call because the notice already stands under the
    // title. The side layout passes "", so there the notice appears again at half width.
    if (FpNFe->Ide.tpAmb == taHomologacao && f != " ") {
        const int w = comPreenchimento ? W() : EscMetade(W());
        l.push_back("</ce>" + C() + "<n>" +
                    dev::QuebrarLinhas("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", w, '-') + "</n>");
    }
    // A contingency note loses this warning once it has a protocol number, so a reprint after
    // authorisation comes out without it.
    if (FpNFe->Ide.tpEmis != teNormal && rtl::Trim(FpNFe->procNFe.nProt).empty()) {
        if (!comPreenchimento) {
            l.push_back("</ce></fn>" + dev::QuebrarLinhas("EMITIDA EM CONTINGÊNCIA", EscMetade(PosPrinter->ColunasFonteNormal)));
        } else if (PosPrinter->ColunasFonteNormal >= 46) {
            l.push_back("</ce></fn><e>" +
                        dev::QuebrarLinhas("EMITIDA EM CONTINGÊNCIA", PosPrinter->ColunasFonteExpandida()) + "</e>");
        } else {
            l.push_back("</ce></fn><n>" + dev::QuebrarLinhas("EMITIDA EM CONTINGÊNCIA", PosPrinter->ColunasFonteNormal) +
                        "</n>");
        }
        // An empty f must not be indexed, so it fills with blanks.
        if (comPreenchimento)
            l.push_back(C() + EscCentro(" Pendente de autorização ", W(), f.empty() ? ' ' : f[0]));
        else
            l.push_back("</ce>" + C() + "<n>Pendente de autorização</n>");
    }
    return rtl::JoinStrings(l, "\r\n");
}

// Prints the column titles and then one or two lines per item, followed by its adjustments when
// they are shown. The loop index i also identifies the item for ManterXProd and
// CalcularValorDescontoItem, while the printed number is the item's own nItem.
void TREZoNFeDANFeESCPOS::MontarItens() {
    Add("</ae>" + C() + dev::Justificar("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", W()));
    for (int i = 0; i < FpNFe->Det.Count(); ++i) {
        const auto& d = FpNFe->Det[i];
        const auto& p = d.Prod;
        const std::string n = EscZeros(p.nItem, 3);
        const std::string codigo = ManterCodigo(p.cEAN, p.cProd);
        const std::string descricao = rtl::Trim(ManterXProd(*FpNFe, i));
        const std::string qtd = FormatarQuantidade(p.qCom.ToDouble(), false);
        const std::string un = rtl::Trim(p.uCom);
        const std::string unit = FormatarValorUnitario(p.vUnCom);
        const std::string total = EscValor(p.vProd);
        if (ImprimeEmUmaLinha()) {
            // The placeholder holds the description's position until the other fields are known,
            // since the description gets whatever width they leave.
            std::string linha = n + " " + codigo + " [DesProd] " + qtd + " " + un + " X " + unit + " " + total;
            // A description with line breaks puts its first line in the row and the rest below it.
            const size_t q = descricao.find('\n');
            std::string primeira = q == std::string::npos ? descricao : descricao.substr(0, q);
            const std::string resto = q == std::string::npos ? std::string() : descricao.substr(q + 1);
            // The 9 gives back the length of "[DesProd]", which was counted in the row. With 64
            // columns and a row of 50, the description gets 64 - 50 + 9 = 23 characters.
            const int largura = W() - rtl::Length(linha) + 9;
            // When the other fields already fill the paper the width would be negative; zero then
            // drops the description's first line from the row.
            primeira = EscPadR(rtl::TrimRight(primeira), std::max(largura, 0));
            // Pos counts from 1, so one less is the number of characters before the description,
            // used to indent the remaining text under it. It must be taken before the placeholder
            // is replaced.
            const int antes = rtl::Pos("[DesProd]", linha) - 1;
            linha = rtl::StringReplace(linha, "[DesProd]", primeira, rtl::rfNone);
            if (!resto.empty()) linha += "\r\n" + std::string(static_cast<size_t>(antes), ' ') + resto;
            Add("</ae>" + C() + linha);
        } else {
            Add("</ae>" + C() + n + " " + codigo + " " + descricao);
            // From 48 columns on, quantity, unit and price take fixed widths so the items line up:
            // 15 + 1 + 6 + 3 + 13 = 38, leaving 10 of 48 for the total. Narrower paper gets the
            // values without padding.
            const std::string segunda = W() < 48 ? qtd + "|" + un + " X " + unit + "|" + total
                                                 : EscPadL(qtd, 15) + " " + EscPadR(un, 6) + " X " + EscPadR(unit, 13) + "|" +
                                                       total;
            Add("</ae>" + C() + dev::Justificar(segunda, W()));
        }
        if (ImprimeDescAcrescItem) {
            const Currency desconto = CalcularValorDescontoItem(*FpNFe, i);
            const Currency frete = p.vFrete;
            const Currency acrescimo = p.vSeg + p.vOutro;
            // A product of 100 with discount 10, freight 5 and other charges 2 gives 97.
            const Currency liquido = p.vProd - desconto + frete + acrescimo;
            const Currency zero;
            // The net value closes the last adjustment line printed, so each line looks ahead to
            // those that follow. With a discount of 10 and freight of 5 on 100, the discount line
            // has no net value and the freight line ends with 95.
            if (desconto > zero)
                Add("</ae>" + C() +
                    dev::Justificar("Desconto " + EscPadL(EscValor(desconto, "-,0.00"), 15) +
                                        (acrescimo + frete > zero ? std::string() : "|" + EscValor(liquido)),
                                    W()));
            if (frete > zero)
                Add("</ae>" + C() +
                    dev::Justificar("Frete " + EscPadL(EscValor(frete, "+,0.00"), 15) +
                                        (acrescimo > zero ? std::string() : "|" + EscValor(liquido)),
                                    W()));
            if (acrescimo > zero)
                Add("</ae>" + C() +
                    dev::Justificar("Acréscimo " + EscPadL(EscValor(acrescimo, "+,0.00"), 15) + "|" + EscValor(liquido), W()));
        }
        if (ExibeInforAdicProduto == infSeparadamente && !rtl::Trim(d.infAdProd).empty()) Add(C() + d.infAdProd);
    }
}

// Prints the totals, preceded by a payment summary when FormasPagamento has lines. Just one amount
// is emphasised at the end: the amount to pay when there are adjustments, otherwise the total.
void TREZoNFeDANFeESCPOS::MontarTotais() {
    const auto& t = FpNFe->Total.ICMSTot;
    const Currency zero;
    const bool largo = W() >= 46;
    const std::string abre = largo ? "<e>" : "", fecha = largo ? "</e>" : "";
    // Expanded characters take twice the width, so the text is justified to half the columns: 48
    // gives 24. Narrow paper keeps the plain font and full width.
    const int divisor = largo ? 2 : 1;
    // When adjustments are also printed per item, the labels become "Desconto total" and the like,
    // to tell the sums from the item lines.
    const std::string s = ImprimeDescAcrescItem ? " total" : "";
    // Decides whether "Valor a Pagar" is needed. Without a discount, freight, insurance or other
    // charge it would usually repeat the total.
    bool ajustado = t.vDesc > zero || t.vOutro + t.vFrete + t.vSeg > zero;
    if (ExibeICMSDesoneradoComoDesconto && t.vICMSDeson > zero) ajustado = true;
    // These lines are ready text supplied in the component, not the note's payments. When they
    // exist the change is printed here, and MontarPagamentos leaves it out.
    if (FormasPagamento.Count() > 0) {
        Add("</ad>--------------------");
        Add("</ae><e>" + dev::Justificar("TOTAL R$|" + EscValor(t.vNF), W() / 2) + "</e>");
        for (int k = 0; k < FormasPagamento.Count(); ++k) Add(C() + dev::Justificar(FormasPagamento[k], W()));
        if (Troco() > zero) {
            if (TrocoExpandido)
                Add("<e>" + dev::Justificar("Troco R$|" + EscValor(Troco()), W() / 2) + "</e>");
            else
                Add(C() + dev::Justificar("Troco R$|" + EscValor(Troco()), W()));
        }
        Add("</ad>--------------------");
    }
    Add(C() + dev::Justificar("Qtde. total de itens|" + EscZeros(FpNFe->Det.Count(), 3), W()));
    // Services are added to products, so a mixed note shows the sum of both before adjustments.
    // With products of 100 and a discount of 10, this line shows 100 and the amount to pay comes
    // from the note's vNF.
    const std::string valorTotal = "Valor total R$|" + EscValor(t.vProd + FpNFe->Total.ISSQNtot.vServ);
    if (ajustado)
        Add(C() + dev::Justificar(valorTotal, W()));
    else
        Add("</ae>" + C() + abre + dev::Justificar(valorTotal, W() / divisor) + fecha);
    const Currency desconto = CalcularValorDescontoTotal(*FpNFe);
    if (desconto > zero) Add(C() + dev::Justificar("Desconto" + s + "|" + EscValor(desconto, "-,0.00"), W()));
    if (t.vOutro + t.vSeg > zero)
        Add(C() + dev::Justificar("Acréscimo" + s + "|" + EscValor(t.vOutro + t.vSeg, "+,0.00"), W()));
    if (t.vFrete > zero) Add(C() + dev::Justificar("Frete" + s + "|" + EscValor(t.vFrete, "+,0.00"), W()));
    if (ajustado)
        Add("</ae>" + C() + abre + dev::Justificar("Valor a Pagar R$|" + EscValor(t.vNF), W() / divisor) + fecha);
}

void TREZoNFeDANFeESCPOS::MontarPagamentos() {
    Add(C() + dev::Justificar("FORMA DE PAGAMENTO | VALOR PAGO R$", W()));
    for (int i = 0; i < FpNFe->pag.Count(); ++i) {
        const auto& p = FpNFe->pag[i];
        Add(C() + dev::Justificar(ManterDescricaoPagamentos(p) + "|" + EscValor(p.vPag), W()));
    }
    // The change is skipped if MontarTotais has already shown it with the FormasPagamento lines;
    // otherwise it would appear twice.
    if (Troco() > Currency() && FormasPagamento.Count() == 0)
        Add(C() + dev::Justificar("Troco R$|" + EscValor(Troco()), W()));
}

void TREZoNFeDANFeESCPOS::MontarConsultaChave() {
    Add("</ce>" + C() + "Consulte pela Chave de Acesso em");
    std::string url = rtl::Trim(FpNFe->infNFeSupl.urlChave);
    // The address written in the note is preferred. The component works one out from state,
    // environment and layout version just when the note has none, and without a component the line
    // stays blank.
    if (url.empty() && REZoNFe())
        url = REZoNFe()->GetURLConsultaNFCe(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb, FpNFe->infNFe.Versao);
    Add("</ce>" + C() + url);
    Add("</ce>" + C() + dev::QuebrarLinhas(FormatarChaveAcesso(FpNFe->infNFe.ID()), W()));
}

// The text stored in the note comes first, so the paper shows the same code as the XML. Otherwise
// the component builds it from the note's data, which is why a component is required just in that
// case.
std::string TREZoNFeDANFeESCPOS::ObterTextoQRCode() {
    if (!rtl::Trim(FpNFe->infNFeSupl.qrCode).empty()) return rtl::Trim(FpNFe->infNFeSupl.qrCode);
    if (!REZoNFe()) throw rtl::Exception("Componente REZoNFe não atribuído");
    const TDest& d = FpNFe->Dest;
    // A foreign identification takes the place of the CNPJ or CPF, the same precedence
    // MontarConsumidor uses.
    return REZoNFe()->GetURLQRCode(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb, FpNFe->infNFe.ID(),
                                 rtl::Trim(d.idEstrangeiro).empty() ? d.CNPJCPF : d.idEstrangeiro, FpNFe->Ide.dEmi,
                                 FpNFe->Total.ICMSTot.vNF, FpNFe->Total.ICMSTot.vICMS, FpNFe->signature.DigestValue,
                                 FpNFe->infNFe.Versao);
}

// Returns the consumer's lines wrapped to w, the full or half width. A name or address without any
// document still prints as unidentified, because the document decides the branch.
std::string TREZoNFeDANFeESCPOS::MontarConsumidor(int w) const {
    const TDest& d = FpNFe->Dest;
    const std::string doc = rtl::Trim(d.CNPJCPF);
    std::vector<std::string> l;
    if (!rtl::Trim(d.idEstrangeiro).empty() || !doc.empty()) {
        std::string rotulo;
        // The foreign identification comes first; then the length separates the two documents, as
        // a CPF has 11 digits and a CNPJ 14.
        if (!rtl::Trim(d.idEstrangeiro).empty()) rotulo = "CONSUMIDOR - Id. Estrangeiro " + rtl::Trim(d.idEstrangeiro);
        else if (rtl::Length(doc) < 12) rotulo = "CONSUMIDOR - CPF " + FormatarCPFCNPJ(doc);
        else rotulo = "CONSUMIDOR - CNPJ " + FormatarCPFCNPJ(doc);
        l.push_back("</ce>" + C() + dev::QuebrarLinhas(rotulo, w) + " ");
        l.push_back(dev::QuebrarLinhas(rtl::Trim(d.xNome), w));
        const std::string endereco = EscEndereco(d.EnderDest);
        if (!endereco.empty()) l.push_back(C() + dev::QuebrarLinhas(endereco, w));
    } else {
        l.push_back(C() + "CONSUMIDOR NÃO IDENTIFICADO");
    }
    return rtl::JoinStrings(l, "\r\n");
}

// Returns number, date and authorisation data. The bars in the text mark places that become a
// blank on full-width paper or a line break in the side layout.
std::string TREZoNFeDANFeESCPOS::MontarIdentificacaoNFCe(int w, bool lateral) const {
    const std::string sep = lateral ? "\r\n" : " ";
    // The copy's destination is printed just while the note has no protocol.
    const bool semProtocolo = rtl::Trim(FpNFe->procNFe.nProt).empty();
    const std::string via = semProtocolo ? (ViaConsumidor ? "|Via Consumidor" : "|Via Empresa") : std::string();
    // Runs after the wrapping, so a bar counts as one character there and the breaks it produces
    // are not wrapped again.
    auto barras = [&](std::string t) { return rtl::StringReplace(t, "|", sep, rtl::rfReplaceAll); };
    std::string r = "</ce>" + C() +
                    barras(dev::QuebrarLinhas("NFC-e nº " + NumeroNota() + " Série " + EscZeros(FpNFe->Ide.serie, 3) +
                                                  "|" + EscDataHora(FpNFe->Ide.dEmi) + via,
                                              w)) +
                    "\r\n";
    // An offline note still awaiting authorisation has no protocol lines; the other cases have the
    // label, and the date when one is recorded.
    if (FpNFe->Ide.tpEmis != teOffLine || !semProtocolo) {
        r += C() + barras("Protocolo de Autorização:|" + rtl::Trim(FpNFe->procNFe.nProt)) + "\r\n";
        if (FpNFe->procNFe.dhRecbto != 0)
            r += C() + barras("Data de Autorização:|" + EscDataHora(FpNFe->procNFe.dhRecbto)) + "\r\n";
    }
    return r + "</fn>";
}

// Returns an empty text when there is neither a message nor additional information, which the
// callers test to avoid a blank line.
std::string TREZoNFeDANFeESCPOS::MontarMensagensFisco() const {
    std::vector<std::string> l;
    const std::string fisco = rtl::Trim(FpNFe->InfAdic.infAdFisco);
    if (!fisco.empty()) l.push_back(C() + QuebraLinhas(fisco));
    const std::string msg = rtl::Trim(FpNFe->procNFe.xMsg);
    if (!msg.empty()) l.push_back(C() + msg);
    return rtl::JoinStrings(l, "\r\n");
}

// Returns the QR code's tags with the module width set for the printer. With legenda the code is
// framed by a caption above and the protocol below, as the cancellation needs; the NFC-e prints
// its protocol elsewhere and passes false.
std::string TREZoNFeDANFeESCPOS::MontarBlocoQRCode(const std::string& qr, bool legenda) const {
    std::vector<std::string> l;
    if (legenda) {
        l.push_back("</fn></linha_simples>");
        l.push_back("</ce>Consulta via leitor de QR Code");
    }
    l.push_back("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
                std::to_string(PosPrinter->ConfigQRCode.LarguraModulo) + "</qrcode_largura><qrcode>" + qr +
                "</qrcode>");
    if (legenda) {
        l.push_back(C() + "Protocolo de Autorização");
        l.push_back(C() + rtl::Trim(FpNFe->procNFe.nProt) + " " +
                    (FpNFe->procNFe.dhRecbto != 0 ? EscDataHora(FpNFe->procNFe.dhRecbto) : std::string()) + "</fn>");
        l.push_back("</linha_simples>");
    }
    // Trailing breaks would add paper after the code, or height to its region in page mode.
    return EscSemBrancos(rtl::JoinStrings(l, "\r\n"));
}

// The option ImprimeInfContr governs just the field and text pairs; the free complementary text is
// printed whenever it is not blank.
void TREZoNFeDANFeESCPOS::MontarInformacoesContribuinte() {
    if (ImprimeInfContr)
        for (int i = 0; i < FpNFe->InfAdic.obsCont.Count(); ++i) {
            const auto& o = FpNFe->InfAdic.obsCont[i];
            Add(C() + rtl::Trim(o.xCampo) + ": " + QuebraLinhas(rtl::Trim(o.xTexto)));
        }
    if (!rtl::Trim(FpNFe->InfAdic.infCpl).empty()) Add(C() + QuebraLinhas(FpNFe->InfAdic.infCpl));
    const TEntrega& e = FpNFe->Entrega;
    // The street decides whether there is a delivery block, so a name without a street prints
    // nothing.
    if (!rtl::Trim(e.xLgr).empty()) {
        std::vector<std::string> l{C() + "INFORMAÇÕES SOBRE A ENTREGA"};
        if (!rtl::Trim(e.xNome).empty()) l.push_back(dev::QuebrarLinhas(rtl::Trim(e.xNome), W()));
        const std::string endereco = EscEndereco(e);
        if (!endereco.empty()) l.push_back(C() + dev::QuebrarLinhas(endereco, W()));
        Add(rtl::JoinStrings(l, "\r\n"));
    }
}

void TREZoNFeDANFeESCPOS::MontarTributosAproximados() {
    if (ImprimeTributos == trbNenhum) return;
    // The three shares come from the component's fields, while the single total below comes from
    // the note.
    const Currency soma = vTribFed + vTribEst + vTribMun;
    // When the shares were asked for but add up to zero, control falls to the note's own total,
    // and with that at zero too nothing is printed.
    if (ImprimeTributos == trbSeparadamente && soma > Currency()) {
        Add(C() + dev::QuebrarLinhas(rtl::Format("Tributos totais incidentes Lei 12.741/12 - R$ %s - Federal R$ %s "
                                                 "Estadual R$ %s Municipal R$ %s",
                                                 {EscValor(soma), EscValor(vTribFed), EscValor(vTribEst), EscValor(vTribMun)}),
                                     W()));
    } else if (FpNFe->Total.ICMSTot.vTotTrib > Currency()) {
        Add(C() + dev::QuebrarLinhas(rtl::Format("Tributos totais incidentes (Lei 12.741/12): R$ %s",
                                                 {EscValor(FpNFe->Total.ICMSTot.vTotTrib)}),
                                     W()));
    }
}

void TREZoNFeDANFeESCPOS::MontarRodape() {
    if (!Sistema.empty()) Add("</ce>" + C() + Sistema);
    if (!Site.empty()) Add("</ce>" + C() + Site);
    // Has to be the last block, as text added after it would come out beyond the cut or the feed.
    Add(PosPrinter->CortaPapel ? "</corte>" : "</pular_linhas>");
}

// Puts the whole NFC-e together and sends it. The blocks before the QR code are common to both
// layouts; from there the consumer and identification go above the code or beside it. It does not
// clear Buffer on failure, so its callers do that.
void TREZoNFeDANFeESCPOS::MontarDANFCE(bool semItens) {
    MontarCabecalhoEmitente();
    MontarTituloDANFCE();
    if (!semItens && ImprimeItens) MontarItens();
    MontarTotais();
    MontarPagamentos();
    MontarConsultaChave();
    // Obtained once, before the layout is chosen, because the side layout also needs the text to
    // compute the code's height.
    const std::string qr = ObterTextoQRCode();
    if (!PodeUsarModoPagina() || !ImprimeQRCodeLateral) {
        Add(EscSemBrancos(MontarConsumidor(W())));
        Add(MontarIdentificacaoNFCe(W(), false));
        const std::string fisco = MontarMensagensFisco();
        if (!rtl::Trim(fisco).empty()) Add(fisco);
        const std::string avisos = MontarAvisosAmbienteContingencia(" ", true);
        if (!rtl::Trim(avisos).empty()) Add(avisos);
        Add(MontarBlocoQRCode(qr, false));
    } else {
        Add(" ");
        const int w2 = EscMetade(W());
        std::string texto = "\r\n" + MontarConsumidor(w2) + "\r\n" + MontarIdentificacaoNFCe(w2, true);
        const std::string fisco = MontarMensagensFisco();
        if (!fisco.empty()) texto += "\r\n" + fisco;
        const std::string avisos = MontarAvisosAmbienteContingencia("", false);
        if (!avisos.empty()) texto += "\r\n" + avisos;
        // Re-split into single lines.
        std::vector<std::string> linhas = rtl::SplitString(rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll), "\n");
        // Both regions share one height, the larger of code and text, so neither is cut off.
        const int q = PosPrinter->CalcularAlturaQRCodeAlfaNumM(qr);
        const int h = std::max(q, PosPrinter->CalcularAlturaTexto(static_cast<int>(linhas.size())));
        // Centres the code in the left 270, taking half its computed height as its width there. A
        // height of 200 gives (270 - 100) / 2 = 85, so the region starts at 85 and is 185 wide; a
        // code that takes up all the space starts at 0.
        const int e = EscMetade(std::max(0, 270 - EscMetade(q)));
        // Opens page mode, and the text's region in the next addition closes it, so nothing may be
        // added between them.
        Add("<mp>" + PosPrinter->ConfigurarRegiaoModoPagina(e, 0, 270 - e, h, 0) + MontarBlocoQRCode(qr, false));
        Add(PosPrinter->ConfigurarRegiaoModoPagina(270, 0, 325, h, 0) + rtl::JoinStrings(linhas, "\r\n") + "</mp>");
    }
    MontarInformacoesContribuinte();
    MontarTributosAproximados();
    MontarRodape();
    // Everything queued since the start goes out here, so a failure in an earlier block prints
    // nothing.
    PosPrinter->Imprimir("", false, true, true, NumCopias());
}

void TREZoNFeDANFeESCPOS::ImprimirDANFE(TNFe* nfe) {
    // A cancelled note has its own receipt, and that method chooses the note and prepares the
    // printer itself.
    if (Cancelada) {
        ImprimirDANFECancelado(nfe);
        return;
    }
    Nota(nfe, false);
    PrepararImpressora();
    try {
        MontarDANFCE(false);
    } catch (...) {
        // Half a document left in the buffer would come out ahead of the next one printed.
        PosPrinter->Buffer.clear();
        throw;
    }
}

void TREZoNFeDANFeESCPOS::ImprimirDANFEResumido(TNFe* nfe) {
    Nota(nfe, false);
    PrepararImpressora();
    // The caller's setting is put back on success and on failure. It is saved after the note and
    // printer checks, so an exception from them finds it unchanged.
    const bool itens = ImprimeItens;
    ImprimeItens = false;
    try {
        MontarDANFCE(true);
    } catch (...) {
        ImprimeItens = itens;
        PosPrinter->Buffer.clear();
        throw;
    }
    ImprimeItens = itens;
}

// Describes the first event of the component's batch, and adds nothing when the batch is empty.
// REZoNFe() is used without a test, so the caller must have checked it.
void TREZoNFeDANFeESCPOS::MontarDadosEvento() {
    const auto& lote = REZoNFe()->EventoNFe();
    if (lote.Evento.Count() == 0) return;
    const auto& ev = lote.Evento[0];
    const auto& i = ev.InfEvento;
    const auto& r = ev.RetInfEvento;
    Add("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
    Add("Número: " + NumeroNota() + " Série: " + EscZeros(FpNFe->Ide.serie, 3));
    Add("Emissão: " + EscDataHora(FpNFe->Ide.dEmi) + "</n>");
    if (FpNFe->Total.ICMSTot.vNF > Currency()) Add("Valor Documento: R$ " + EscValor(FpNFe->Total.ICMSTot.vNF) + "</n>");
    Add(" ");
    Add(C() + "CHAVE ACESSO");
    Add(FormatarChaveAcesso(FpNFe->infNFe.ID()));
    Add("</linha_simples>");
    Add("</fn><n>EVENTO</n>");
    const std::string chave = FpNFe->infNFe.ID();
    // An event without an issuing body takes the state code from the first two digits of the
    // access key: a key starting with 35 gives 35. An empty or non-numeric start gives 0.
    const int orgao = i.cOrgao() != 0 ? i.cOrgao() : rtl::StrToIntDef(chave.substr(0, 2), 0);
    // Labels are padded to 11 characters so that the values form a column; a longer label would be
    // cut.
    Add("</fn></ae>" + EscPadR("Evento:", 11) + i.TipoEvento());
    Add(EscPadR("Descrição:", 11) + i.DescEvento());
    Add(EscPadR("Orgão:", 11) + std::to_string(orgao));
    // Comes from the service's reply, not the request; any value but production prints as the test
    // environment.
    Add(EscPadR("Ambiente:", 11) + (r.tpAmb == taProducao ? "PRODUCAO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    Add(EscPadR("Emissão:", 11) + EscDataHora(i.dhEvento));
    Add(EscPadR("Sequencia:", 11) + std::to_string(i.nSeqEvento));
    Add(EscPadR("Versão:", 11) + i.versaoEvento);
    Add(EscPadR("Status:", 11) + r.xMotivo);
    Add(EscPadR("Protocolo:", 11) + r.nProt);
    Add(EscPadR("Registro:", 11) + EscDataHora(r.dhRegEvento));
    Add("</linha_simples>");
}

// Prints one text at most: the justification when present, otherwise the correction.
void TREZoNFeDANFeESCPOS::MontarJustificativaEvento() {
    const auto& lote = REZoNFe()->EventoNFe();
    if (lote.Evento.Count() == 0) return;
    const auto& d = lote.Evento[0].InfEvento.detEvento;
    if (!d.xJust.empty()) {
        Add("</linha_simples>");
        Add("</fn></ce><n>JUSTIFICATIVA</n>");
        Add("</fn></ae>" + d.xJust);
    } else if (!d.xCorrecao.empty()) {
        Add("</linha_simples>");
        Add("</fn></ce><n>CORREÇÃO</n>");
        Add("</fn></ae>" + d.xCorrecao);
    }
}

void TREZoNFeDANFeESCPOS::ImprimirDANFECancelado(TNFe* nfe) {
    Nota(nfe, true);
    // Needed even when the note was passed in, because the event's data is held by the component.
    if (!REZoNFe()) throw rtl::Exception("Arquivo de Evento não informado!");
    PrepararImpressora();
    try {
        MontarCabecalhoEmitente();
        MontarDadosEvento();
        Add(MontarConsumidor(W()));
        MontarJustificativaEvento();
        // The legend is requested because this receipt has no identification block, where the
        // NFC-e shows its protocol.
        Add(MontarBlocoQRCode(ObterTextoQRCode(), true));
        MontarRodape();
    } catch (...) {
        PosPrinter->Buffer.clear();
        throw;
    }
    PosPrinter->Imprimir("", false, true, true, NumCopias());
}

void TREZoNFeDANFeESCPOS::MontarTituloInutilizacao() {
    Add("</ce>" + C() + "<n>" + dev::QuebrarLinhas("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", W()) + "</n>");
    Add("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.");
    Add("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA");
    Add("</linha_simples>");
}

void TREZoNFeDANFeESCPOS::MontarDadosInutilizacao() {
    // The fields come from the service's reply, so the voiding must have been sent or its reply
    // loaded. The component is not tested here; ImprimirINUTILIZACAO does that.
    const auto& r = REZoNFe()->InutNFe().RetInutNFe;
    Add("</fn></ce><n>INUTILIZAÇÃO</n>");
    Add("</fn></ae>" + EscPadR("ÓRGÃO:", 18) + std::to_string(r.cUF));
    Add(EscPadR("AMBIENTE:", 18) + (r.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    Add(EscPadR("ANO:", 18) + std::to_string(r.ano));
    Add(EscPadR("MODELO:", 18) + std::to_string(r.Modelo));
    Add(EscPadR("SERIE:", 18) + std::to_string(r.Serie));
    // A range from 5 to 9 prints as "5 a 9", and a single number appears twice.
    Add(EscPadR("NUM. INUTILIZADA:", 18) + std::to_string(r.nNFIni) + " a " + std::to_string(r.nNFFin));
    Add(EscPadR("STATUS:", 18) + std::to_string(r.cStat) + " - " + r.xMotivo);
    Add(EscPadR("NÚM. PROTOCOLO:", 18) + r.nProt + " " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", r.dhRecbto));
    Add("</linha_simples>");
    if (!r.xJust.empty()) {
        Add("</fn></ce><n>JUSTIFICATIVA</n>");
        Add("</fn></ae>" + r.xJust);
        Add("</linha_simples>");
    }
}

// Prints the receipt of voided numbers. A note is optional and supplies just the issuer's heading,
// whereas the component is required because it holds the reply.
void TREZoNFeDANFeESCPOS::ImprimirINUTILIZACAO(TNFe* nfe) {
    FpNFe = nfe;
    if (!FpNFe) {
        if (!REZoNFe()) throw rtl::Exception("Componente REZoNFe não atribuído");
        if (REZoNFe()->NotasFiscais().Count() > 0) FpNFe = &REZoNFe()->NotasFiscais()[0].NFe();
    }
    if (!REZoNFe()) throw rtl::Exception("Objeto de inutilização não atribuído.");
    if (!PosPrinter) throw rtl::Exception("Componente PosPrinter não associado");
    try {
        MontarTituloInutilizacao();
        // MontarCabecalhoEmitente reads FpNFe without a test, so it must be skipped when there is
        // no note; the other blocks do not use it.
        if (FpNFe) {
            MontarCabecalhoEmitente();
            Add("</linha_simples>");
        }
        MontarDadosInutilizacao();
        MontarRodape();
    } catch (...) {
        PosPrinter->Buffer.clear();
        throw;
    }
    PosPrinter->Imprimir("", false, true, true, NumCopias());
}

// Hands ready lines straight to the printer, without a note or the Montar blocks, so it leaves
// FpNFe as it was.
void TREZoNFeDANFeESCPOS::ImprimirRelatorio(const std::vector<std::string>& linhas, int copias, bool cortar) {
    if (!PosPrinter) throw rtl::Exception("Componente PosPrinter não associado");
    PosPrinter->ImprimirRelatorio(linhas, copias, cortar);
}

}  // namespace quarv
