/*
 * Writes suppliers' fiscal notes as XML text, has external tools sign and judge them, and passes
 * them to the purchase module to check what it stores or refuses. Escrita works out a TNota's
 * values, key and duplicates, writes them back into the struct, and leaves a signed file with its
 * protocol. The tests then drive Importada and Gravada, which queue the dialog answers before each
 * call that will ask for them, and compare SQL results with the same TNota. A note must therefore
 * go through Escrita before its computed fields are read. The authority and the common
 * certificates are made once and shared by the tests, while each test opens a database named after
 * it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "business/products/ProdutosDados.h"
#include "business/products/UnitProdutos.h"
#include "business/tax/TributacoesDados.h"
#include "business/purchases/AtualizarCadastroProdutoNFDialog.h"
#include "business/products/ServicosProdutos.h"
#include "business/purchases/DadosCompras.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "business/purchases/NFeComprasTeste.h"
#include "common/BaseTesteParametros.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/xml/testing/TestCertificates.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/ContatosForm.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/ServicosPessoas.h"

// Notes as the suppliers send them to the company of a new database, each
// written here from the layout's schema alone, signed by the certificates
// of an authority of the test's own (made with the openssl tool, as an
// authority issues an e-CNPJ and an e-CPF) and by xmlsec1, judged by
// xmllint; then imported, completed and saved through the entry's calls as
// the user does, and what was stored compared with what the note says.
namespace quarv::teste::notas_fornecedores {

// Gives back the raw status of std::system, so callers compare it with 0 and nothing else. The
// output goes to /dev/null, which is why failures are told apart by the note's name that the
// callers add.
int Rodar(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// Reads in binary, so the signed bytes come back unchanged. A file that does not open gives an
// empty string and no error of its own.
std::string Ler(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// Replaces what the file held. The stream closes on return, so a command started right after it
// reads the complete text.
void Escrever(const std::string& arquivo, const std::string& texto) {
    std::ofstream f(arquivo, std::ios::binary);
    f << texto;
}

// Cents as the layout writes money.
std::string Reais(int64_t c) {
    // The sign is written apart because the integer division loses it below one real: -5 gives -5
    // / 100 = 0, yet must read "-0.05". 12345 becomes "123.45".
    char t[32];
    std::snprintf(t, sizeof t, "%s%lld.%02lld", c < 0 ? "-" : "", static_cast<long long>(std::llabs(c) / 100),
                  static_cast<long long>(std::llabs(c) % 100));
    return t;
}
// Cents as the program shows money ("1.234,56").
std::string Brl(int64_t c) {
    // Starts from the text of Reais, cuts the last three characters (the point and the cents) and
    // puts points from the right. For 123456: "1234.56" leaves "1234", p starts at 1, giving
    // "1.234" and then "1.234,56".
    std::string r = Reais(c), inteiro = r.substr(0, r.size() - 3);
    for (int p = static_cast<int>(inteiro.size()) - 3; p > 0; p -= 3) inteiro.insert(static_cast<size_t>(p), ".");
    return inteiro + "," + r.substr(r.size() - 2);
}
// A percentage of an amount in cents, rounded to the nearest cent with halves away from zero. Each
// tax is rounded here on its own, so sums must add the rounded values rather than take a
// percentage of a sum.
int64_t Pct(int64_t base, double pct) { return std::llround(static_cast<double>(base) * pct / 100.0); }

// Check digits of CNPJ, CPF and access key (modulo 11).
int DigitoMod11(const std::string& s, int pesoMax) {
    // Weights run from the rightmost digit, starting at 2 and returning to 2 after pesoMax. For
    // "112223330001" with pesoMax 9 the sum is 102, the remainder 3 and the digit 8.
    int soma = 0, peso = 2;
    for (auto i = s.rbegin(); i != s.rend(); ++i) {
        soma += (*i - '0') * peso;
        peso = peso == pesoMax ? 2 : peso + 1;
    }
    // Remainders 0 and 1 give 0, since 11 - r would be 11 or 10 and would not fit one digit.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}
// The second digit is taken over the base with the first already appended, so the two lines cannot
// be merged. "112223330001" gains 8, then "1122233300018" sums 120, remainder 10, and gains 1:
// 11222333000181.
std::string ComDigitos(std::string base, int pesoMax) {
    base += std::to_string(DigitoMod11(base, pesoMax));
    base += std::to_string(DigitoMod11(base, pesoMax));
    return base;
}
// Takes the twelve digits before the check digits; the weights wrap after 9.
std::string Cnpj(const std::string& doze) { return ComDigitos(doze, 9); }
// Takes nine digits. With a limit of 11 the weights never wrap, as the second pass over ten digits
// ends exactly at 11.
std::string Cpf(const std::string& nove) { return ComDigitos(nove, 11); }
// A state registration of São Paulo with its two check digits.
std::string IESP(const std::string& onze) {
    // The first digit goes into the ninth place, in the middle of the number, and the second
    // closes it. Ten characters of the argument are used: eight, then the two after them.
    // "1100424901" sums 164, remainder 10, hence digit 0; "11004249011" sums 125, remainder 4,
    // giving 110042490114.
    const int p1[] = {1, 3, 4, 5, 6, 7, 8, 10};
    int s = 0;
    for (int i = 0; i < 8; ++i) s += (onze[i] - '0') * p1[i];
    std::string ie = onze.substr(0, 8) + std::to_string(s % 11 % 10) + onze.substr(8, 2);
    const int p2[] = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    s = 0;
    for (int i = 0; i < 11; ++i) s += (ie[i] - '0') * p2[i];
    return ie + std::to_string(s % 11 % 10);
}
// Eleven digits are laid out as a CPF and anything else is taken as a fourteen-digit CNPJ:
// 11222333000181 becomes 11.222.333/0001-81. The tests look people up in PESSOAS by this
// punctuated form, so it must match what the register stores.
std::string Formatado(const std::string& d) {
    if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
}

// The command's prefix that runs it on a clock that long ago ("-30d",
// "-1h"), counted from the clock the test itself reads (time()): a suite
// already run on a faked clock, whatever its spelling, moves it too, where
// the inner faketime's offset would count from the machine's clock.
std::string RelogioDesde(const std::string& desde) {
    // The last character is the unit and the rest the signed count, so a unit is required. "-30d"
    // gives -30 * 86400 = -2592000 seconds. A letter other than d, h or m counts as seconds.
    const long long n = std::stoll(desde.substr(0, desde.size() - 1));
    const char u = desde.back();
    const long long segundos = u == 'd' ? n * 86400 : u == 'h' ? n * 3600 : u == 'm' ? n * 60 : n;
    // The format %s makes faketime read the instant as seconds since the epoch. The text ends in a
    // space because the command is appended directly to it.
    return "FAKETIME_FMT=%s faketime -f @" + std::to_string(static_cast<long long>(std::time(nullptr)) + segundos) + " ";
}

// The authority and its certificates, made once in the run's folder.
struct TAutoridade {
    // The private key ac.key lies here, while ac.crt lies in the subfolder ac. The subfolder can
    // thus be given to the program as its folder of authorities without the key in it.
    std::string pasta;
    // Set by Criar from the result of openssl. While it is false the next SetUp makes the
    // authority again.
    bool pronta = false;
    // Issued `desde` ago (faketime's offset) for `dias` days.
    std::string Certificado(const std::string& nome, const std::string& cn, const std::string& outros, int serial,
                            const std::string& desde = "-30d", int dias = 365) {
        // The common start of the .ext, .key, .csr and .crt names. It is also the return value,
        // from which Escrita builds the paths of the key and the certificate, so nome must differ
        // for each certificate in the folder.
        const std::string base = pasta + "/" + nome;
        // The extension file ends in the open section [alt], so outros has to be the otherName
        // lines of that section and nothing before them.
        Escrever(base + ".ext", "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation,"
                                "keyEncipherment\nextendedKeyUsage=clientAuth,emailProtection\n"
                                "subjectAltName=@alt\n[alt]\n" + outros);
        // The key and the request are made on the present clock; the signing alone runs on the
        // moved one, because openssl takes the start of validity from its clock and counts -days
        // from there. "-49h" with 2 days thus ends one hour ago. The key is written without a
        // passphrase, as no one is there to type it for xmlsec1.
        const bool ok =
            Rodar("openssl req -new -newkey rsa:2048 -nodes -keyout '" + base + ".key' -out '" + base +
                  ".csr' -subj '/C=BR/O=ICP-Brasil/OU=AC TESTE FORNECEDORES/OU=RFB e-CNPJ A1/CN=" + cn + "'") == 0 &&
            Rodar(RelogioDesde(desde) + "openssl x509 -req -in '" + base + ".csr' -CA '" + pasta + "/ac/ac.crt' -CAkey '" + pasta +
                  "/ac.key' -set_serial " + std::to_string(serial) + " -days " + std::to_string(dias) + " -sha256 -extfile '" + base +
                  ".ext' -out '" + base + ".crt'") == 0;
        EXPECT_TRUE(ok) << nome;
        return base;
    }
    // The authority begins 30 days back and lasts 400, so it ends 370 days from now. That covers
    // the suppliers' certificates, whether begun 30 days ago or an hour ago, for 365 days.
    void Criar(const std::string& p) {
        pasta = p;
        std::filesystem::create_directories(pasta + "/ac");
        pronta = Rodar(RelogioDesde("-30d") + "openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 400 -keyout '" + pasta +
                       "/ac.key' -out '" + pasta + "/ac/ac.crt' -subj '/C=BR/O=ICP-Brasil/CN=AC TESTE FORNECEDORES' "
                       "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") == 0;
        EXPECT_TRUE(pronta) << "openssl";
    }
};

// Amounts are whole cents and pIPI is a percentage. The quantity and unit value stay as text so
// that the XML carries the very digits given and Calcular parses those same digits. Escrita also
// uses one of these, left empty, to gather the note's totals.
struct TItem {
    std::string cst;     // CST (two digits) or CSOSN (three)
    std::string qCom;    // as written
    std::string vUnCom;  // as written
    int64_t frete = 0, seg = 0, desc = 0, outro = 0;
    double pIPI = 0;
    int orig = 0;
    // computed
    int64_t vProd = 0, vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vFCPST = 0, vDeson = 0, vIPI = 0, vPIS = 0,
            vCOFINS = 0;
};

// The test fills the upper part; Escrita fills vNF, vLiq, dups and chave. The checks against the
// database read those results, so the same object must be kept after the note is written.
struct TNota {
    std::string nome;
    std::string doc;  // the issuer's CNPJ (14) or CPF (11)
    std::string xNome;
    // 1 and 4 make Escrita treat the issuer as simples, which leaves PIS and COFINS at zero and
    // changes their XML groups. The items' codes must be chosen to suit, as nothing here checks
    // the two against each other.
    int crt = 3;
    int serie = 1;
    int nNF = 1;
    std::string certificado;  // base of the signer's files
    std::vector<TItem> itens = {};
    // Writes the fat group. Duplicates do not depend on it: a note may carry dup elements with fat
    // false.
    bool fat = false;
    int64_t fatDesc = 0;
    int64_t juros = 0;                // spread over the duplicates, above vLiq
    // The last share is not computed from its percentage but takes what the others left, so the
    // duplicates add up to the cent. An empty list writes no duplicates.
    std::vector<int> partes = {};     // duplicates as shares (percent) of what they bill
    int64_t aVista = 0;               // paid in cash by detPag 01, outside the duplicates
    // The groups a wholesaler's program writes beside the values: the
    // taxes' approximate amount, the tax benefit code, the buyer's order,
    // the product's text, the carrier and volumes, the accountant's access
    // to the XML, the program's technical contact.
    bool completa = false;
    // computed
    int64_t vNF = 0, vLiq = 0;
    // In the order of the dup elements, which is also the order expected of the stored
    // instalments.
    std::vector<int64_t> dups = {};
    // The 44 digits without the "NFe" that precedes them in the Id attribute.
    std::string chave = {};
};

// Fixed decimals with a point, as the layout wants: Num(5, 4) gives "5.0000".
std::string Num(double v, int casas) {
    char t[40];
    std::snprintf(t, sizeof t, "%.*f", casas, v);
    return t;
}

// The item's taxes as the supplier's program computes them.
void Calcular(TItem& i, bool simples) {
    // Parsed as long double and rounded once, on the product in cents. 10000.0000 at 0.0123456789
    // is 123.456789, hence 12346 cents; rounding the unit value first would lose the whole amount.
    const long double q = std::stold(i.qCom), v = std::stold(i.vUnCom);
    i.vProd = std::llround(q * v * 100);
    // The base of ICMS, PIS and COFINS: the goods with freight, insurance and other expenses, less
    // the discount. IPI is taken on vProd alone and joins the base later, inside st.
    const int64_t base = i.vProd + i.frete + i.seg + i.outro - i.desc;
    i.vIPI = Pct(i.vProd, i.pIPI);
    // Substitution tax over a 40 % margin, less the ICMS of the operation itself. With a base of
    // 86500, IPI of 4250 and own ICMS of 10380: vBCST is 140 % of 90750 = 127050, vST is 22869 -
    // 10380 = 12489 and vFCPST is 2541.
    const auto st = [&](int64_t proprio) {
        i.vBCST = Pct(base + i.vIPI, 140);
        i.vST = Pct(i.vBCST, 18) - proprio;
        i.vFCPST = Pct(i.vBCST, 2);
    };
    // Codes not named in this chain keep their ICMS fields at zero. The item must come in with its
    // computed fields still zero, as nothing here clears what an earlier code left.
    if (i.cst == "00" || i.cst == "10") {
        i.vBC = base;
        i.vICMS = Pct(base, 12);
        if (i.cst == "10") st(i.vICMS);
    } else if (i.cst == "20") {
        // The base is cut by 38.89 %, and the relieved tax is the full 18 % less what is charged.
        // A base of 105550 gives vBC 64502, vICMS 11610 and vDeson 18999 - 11610 = 7389.
        i.vBC = Pct(base, 100 - 38.89);
        i.vICMS = Pct(i.vBC, 18);
        i.vDeson = Pct(base, 18) - i.vICMS;
    } else if (i.cst == "202") {
        // The own 18 % is deducted inside st but not kept in vICMS, since the group of this code
        // has no field for it. A base of 8000 gives vBCST 11200 and vST 2016 - 1440 = 576.
        st(Pct(base, 18));
    }
    // A simples issuer keeps both at zero, matching the zero groups that Escrita writes for it.
    if (!simples) {
        i.vPIS = Pct(base, 1.65);
        i.vCOFINS = Pct(base, 7.6);
    }
}

// Writes the group of the item's code from values already set, so Calcular must have run. Some
// groups serve several codes: ICMS40 takes 40 and 41, ICMSSN102 takes 102, 103, 300 and 400.
std::string GrupoICMS(const TItem& i) {
    const std::string o = "<orig>" + std::to_string(i.orig) + "</orig>";
    // The rates 40, 18 and 2 are written out here and used again as numbers in Calcular. They have
    // to change together, or the note would state a rate that does not yield its value.
    const std::string stxml = "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>" + Reais(i.vBCST) +
                              "</vBCST><pICMSST>18.0000</pICMSST><vICMSST>" + Reais(i.vST) + "</vICMSST><vBCFCPST>" +
                              Reais(i.vBCST) + "</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>" + Reais(i.vFCPST) +
                              "</vFCPST>";
    const std::string proprio = "<modBC>3</modBC><vBC>" + Reais(i.vBC) + "</vBC><pICMS>" +
                                (i.cst == "20" ? "18.0000" : "12.0000") + "</pICMS><vICMS>" + Reais(i.vICMS) +
                                "</vICMS>";
    std::string g;
    // The order of the elements inside each group is the schema's, and xmllint refuses the note if
    // it changes. A code that matches no branch falls into ICMSSN900 with CSOSN 900 whatever it
    // was, so a new code needs its own branch.
    if (i.cst == "00") g = "<ICMS00>" + o + "<CST>00</CST>" + proprio + "</ICMS00>";
    else if (i.cst == "10") g = "<ICMS10>" + o + "<CST>10</CST>" + proprio + stxml + "</ICMS10>";
    else if (i.cst == "20")
        g = "<ICMS20>" + o + "<CST>20</CST><modBC>3</modBC><pRedBC>38.8900</pRedBC><vBC>" + Reais(i.vBC) +
            "</vBC><pICMS>18.0000</pICMS><vICMS>" + Reais(i.vICMS) + "</vICMS><vICMSDeson>" + Reais(i.vDeson) +
            "</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>0</indDeduzDeson></ICMS20>";
    else if (i.cst == "40" || i.cst == "41") g = "<ICMS40>" + o + "<CST>" + i.cst + "</CST></ICMS40>";
    else if (i.cst == "60")
        g = "<ICMS60>" + o + "<CST>60</CST><vBCSTRet>" + Reais(i.vProd) + "</vBCSTRet><pST>18.0000</pST>"
            "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60>";
    else if (i.cst == "101")
        g = "<ICMSSN101>" + o + "<CSOSN>101</CSOSN><pCredSN>2.5600</pCredSN><vCredICMSSN>" +
            Reais(Pct(i.vProd, 2.56)) + "</vCredICMSSN></ICMSSN101>";
    else if (i.cst == "102" || i.cst == "103" || i.cst == "300" || i.cst == "400")
        g = "<ICMSSN102>" + o + "<CSOSN>" + i.cst + "</CSOSN></ICMSSN102>";
    else if (i.cst == "202") g = "<ICMSSN202>" + o + "<CSOSN>202</CSOSN>" + stxml + "</ICMSSN202>";
    else if (i.cst == "500") g = "<ICMSSN500>" + o + "<CSOSN>500</CSOSN></ICMSSN500>";
    else g = "<ICMSSN900>" + o + "<CSOSN>900</CSOSN></ICMSSN900>";
    return "<ICMS>" + g + "</ICMS>";
}

std::string Data(std::time_t t, bool hora) {
    // The three hours are taken off and the result read as UTC, which gives the -03:00 clock
    // without regard to the machine's time zone. 02:00 UTC on the 16th is written as 23:00 on the
    // 15th, so the date may differ from the UTC one.
    t -= 3 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char s[40];
    std::strftime(s, sizeof s, hora ? "%Y-%m-%dT%H:%M:%S-03:00" : "%Y-%m-%d", &tm);
    return s;
}

// The note, its key, signature and protocol: the text the supplier sends.
std::string Escrita(TNota& n, const std::string& pasta, const std::string& ac, std::time_t emissao,
                    bool certificadoEmVigor = true) {
    // Decides the taxes of the items and the PIS and COFINS groups below, so it is worked out
    // before the first item.
    const bool simples = n.crt == 1 || n.crt == 4;
    TItem t;  // totals
    for (TItem& i : n.itens) {
        // The items are reached by reference, so the computed taxes stay in the caller's note,
        // where the first test reads them to know what each stored row should hold.
        Calcular(i, simples);
        // Pairs each total with the item's value of the same name. A new tax in TItem needs a pair
        // here, or the note's total leaves it out.
        for (auto [a, b] : {std::pair{&t.vProd, i.vProd}, {&t.vBC, i.vBC}, {&t.vICMS, i.vICMS}, {&t.vBCST, i.vBCST},
                            {&t.vST, i.vST}, {&t.vFCPST, i.vFCPST}, {&t.vDeson, i.vDeson}, {&t.vIPI, i.vIPI},
                            {&t.vPIS, i.vPIS}, {&t.vCOFINS, i.vCOFINS}, {&t.frete, i.frete}, {&t.seg, i.seg},
                            {&t.desc, i.desc}, {&t.outro, i.outro}})
            *a += b;
    }
    // Summed from the rounded amount of each item, so vTotTrib of the note equals the sum of those
    // in its items.
    int64_t tributos = 0;
    for (const TItem& i : n.itens) tributos += Pct(i.vProd, 31.45);
    // Relieved ICMS not deducted (indDeduzDeson 0): vNF keeps it.
    n.vNF = t.vProd - t.desc + t.vST + t.vFCPST + t.frete + t.seg + t.outro + t.vIPI;
    // What is billed after the cash part. In the simples note the goods are 196000 and ST with FCP
    // 800, so vNF is 196800; less 70000 in cash it leaves 126800 for the duplicates.
    const int64_t cobrado = n.vNF - n.aVista;
    n.vLiq = cobrado - n.fatDesc;
    // Emptied first, so that writing the same note again does not add to the duplicates of the
    // earlier writing.
    n.dups.clear();
    // Interest raises the duplicates above vLiq without touching vNF or vLiq themselves.
    int64_t resto = n.vLiq + n.juros;
    for (size_t k = 0; k < n.partes.size(); ++k) {
        // The last duplicate takes the remainder so that no cent is lost or gained. For 231679
        // split 30, 30 and 40: 69504 twice, then 92671. Taking 40 % would round to 92672 and
        // exceed the bill by a cent.
        const int64_t d = k + 1 == n.partes.size() ? resto : Pct(n.vLiq + n.juros, n.partes[k]);
        n.dups.push_back(d);
        resto -= d;
    }
    const std::string dhEmi = Data(emissao, true);
    // The key has fourteen places for the issuer, so a CPF is filled with three zeros on the left.
    // The XML itself still carries the eleven digits, in a CPF element.
    const std::string doc14 = n.doc.size() == 11 ? "000" + n.doc : n.doc;
    // Two digits of the year and two of the month, cut from the local date already written in
    // dhEmi, so key and note agree even when the UTC month differs.
    const std::string aamm = dhEmi.substr(2, 2) + dhEmi.substr(5, 2);
    char serie[16], nnf[16];
    // The key wants fixed widths, three digits for the series and nine for the number, while the
    // XML elements below carry both without leading zeros.
    std::snprintf(serie, sizeof serie, "%03d", n.serie);
    std::snprintf(nnf, sizeof nnf, "%09d", n.nNF);
    // Derived from the number, so the key can be predicted: 4101 is "000004101", of which
    // "0004101" follows the 4, giving 40004101.
    const std::string cnf = "4" + std::string(nnf).substr(2, 7);
    // The parts make 43 digits (2 + 4 + 14 + 2 + 3 + 9 + 1 + 8) and the check digit is the 44th,
    // which cDV takes below with substr(43). The order of the parts is fixed by the layout.
    std::string chave = "35" + aamm + doc14 + "55" + serie + nnf + "1" + cnf;
    chave += std::to_string(DigitoMod11(chave, 9));
    n.chave = chave;
    // Built from the last eleven digits of the document, so the issuers get registrations with
    // correct check digits without one being listed for each.
    const std::string ie = IESP(n.doc.substr(n.doc.size() - 11));
    // The elements follow the schema's order and have no blanks between them. Texts such as xNome
    // go in as they stand, without escaping, so they must hold no markup characters. The Id is
    // "NFe" plus the key, and the signature's Reference further down has to name the same value.
    std::string x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + chave +
                    "\"><ide><cUF>35</cUF><cNF>" + cnf + "</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>" +
                    std::to_string(n.serie) + "</serie><nNF>" + std::to_string(n.nNF) + "</nNF><dhEmi>" + dhEmi +
                    "</dhEmi><dhSaiEnt>" + dhEmi + "</dhSaiEnt><tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG>"
                    "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" + chave.substr(43) + "</cDV><tpAmb>1</tpAmb><finNFe>1"
                    "</finNFe><indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>FORN 2.1"
                    "</verProc></ide><emit>" +
                    (n.doc.size() == 11 ? "<CPF>" + n.doc + "</CPF>" : "<CNPJ>" + n.doc + "</CNPJ>") + "<xNome>" +
                    n.xNome + "</xNome><enderEmit><xLgr>RUA DOS FORNECEDORES</xLgr><nro>" + std::to_string(n.nNF % 900 + 10) +
                    "</nro><xBairro>BRAS</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>03012000"
                    "</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit><IE>" + ie +
                    "</IE><CRT>" + std::to_string(n.crt) + "</CRT></emit><dest><CNPJ>11222333000181</CNPJ><xNome>"
                    "EMPRESA DEMONSTRACAO LTDA</xNome><enderDest><xLgr>RUA DE DEMONSTRACAO</xLgr><nro>1</nro><xBairro>"
                    "CENTRO</xBairro><cMun>5300108</cMun><xMun>Brasilia</xMun><UF>DF</UF><CEP>70000000</CEP><cPais>1058"
                    "</cPais><xPais>BRASIL</xPais></enderDest><indIEDest>9</indIEDest></dest>" +
                    (n.completa ? "<autXML><CNPJ>" + Cnpj("112223330002") + "</CNPJ></autXML>" : "");
    int numero = 0;
    for (const TItem& i : n.itens) {
        ++numero;
        // Codes with substitution tax, charged now or withheld before, take 6403 and the rest
        // 6102.
        const std::string cfop = i.cst == "10" || i.cst == "60" || i.cst == "202" || i.cst == "500" ? "6403" : "6102";
        // Zero amounts of freight, insurance, discount and other expenses are left out instead of
        // written as 0.00. The description begins with "MERCADORIA ", which Gravada looks for in
        // the product window. The PIS and COFINS base repeats the sum that Calcular uses and has
        // to stay equal to it.
        x += "<det nItem=\"" + std::to_string(numero) + "\"><prod><cProd>F" + std::to_string(n.nNF) + "-" +
             std::to_string(numero) + "</cProd><cEAN>SEM GTIN</cEAN><xProd>MERCADORIA " + std::to_string(numero) +
             " DA NOTA " + std::to_string(n.nNF) + "</xProd><NCM>84713012</NCM>" +
             (i.vST > 0 || i.cst == "60" || i.cst == "500" ? "<CEST>2106400</CEST>" : "") +
             (n.completa && i.cst == "00" ? "<cBenef>SP000000</cBenef>" : "") + "<CFOP>" + cfop +
             "</CFOP><uCom>UN</uCom><qCom>" + i.qCom + "</qCom><vUnCom>" + i.vUnCom + "</vUnCom><vProd>" +
             Reais(i.vProd) + "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>" + i.qCom +
             "</qTrib><vUnTrib>" + i.vUnCom + "</vUnTrib>" +
             (i.frete ? "<vFrete>" + Reais(i.frete) + "</vFrete>" : "") +
             (i.seg ? "<vSeg>" + Reais(i.seg) + "</vSeg>" : "") + (i.desc ? "<vDesc>" + Reais(i.desc) + "</vDesc>" : "") +
             (i.outro ? "<vOutro>" + Reais(i.outro) + "</vOutro>" : "") + "<indTot>1</indTot>" +
             (n.completa ? "<xPed>PC-" + std::to_string(n.nNF) + "</xPed><nItemPed>" + std::to_string(numero) + "</nItemPed>"
                         : "") +
             "</prod><imposto>" + (n.completa ? "<vTotTrib>" + Reais(Pct(i.vProd, 31.45)) + "</vTotTrib>" : "") +
             GrupoICMS(i) +
             (i.pIPI > 0 ? "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>" + Reais(i.vProd) + "</vBC><pIPI>" +
                               Num(i.pIPI, 4) + "</pIPI><vIPI>" + Reais(i.vIPI) + "</vIPI></IPITrib></IPI>"
                         : "") +
             (simples ? "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"
                        "<COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00"
                        "</vCOFINS></COFINSOutr></COFINS>"
                      : "<PIS><PISAliq><CST>01</CST><vBC>" + Reais(i.vProd + i.frete + i.seg + i.outro - i.desc) +
                            "</vBC><pPIS>1.6500</pPIS><vPIS>" + Reais(i.vPIS) + "</vPIS></PISAliq></PIS><COFINS>"
                            "<COFINSAliq><CST>01</CST><vBC>" + Reais(i.vProd + i.frete + i.seg + i.outro - i.desc) +
                            "</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>" + Reais(i.vCOFINS) +
                            "</vCOFINS></COFINSAliq></COFINS>") +
             "</imposto>" + (n.completa ? "<infAdProd>LOTE 2027/" + std::to_string(numero) + "</infAdProd>" : "") +
             "</det>";
    }
    // The totals come from t, the sums of rounded item values, so they close with the items.
    // Freight of any amount sets modFrete to 0; without it 9 is written.
    x += "<total><ICMSTot><vBC>" + Reais(t.vBC) + "</vBC><vICMS>" + Reais(t.vICMS) + "</vICMS><vICMSDeson>" +
         Reais(t.vDeson) + "</vICMSDeson><vFCP>0.00</vFCP><vBCST>" + Reais(t.vBCST) + "</vBCST><vST>" + Reais(t.vST) +
         "</vST><vFCPST>" + Reais(t.vFCPST) + "</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" + Reais(t.vProd) +
         "</vProd><vFrete>" + Reais(t.frete) + "</vFrete><vSeg>" + Reais(t.seg) + "</vSeg><vDesc>" + Reais(t.desc) +
         "</vDesc><vII>0.00</vII><vIPI>" + Reais(t.vIPI) + "</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>" + Reais(t.vPIS) +
         "</vPIS><vCOFINS>" + Reais(t.vCOFINS) + "</vCOFINS><vOutro>" + Reais(t.outro) + "</vOutro><vNF>" +
         Reais(n.vNF) + "</vNF>" + (n.completa ? "<vTotTrib>" + Reais(tributos) + "</vTotTrib>" : "") +
         "</ICMSTot></total><transp><modFrete>" + (t.frete ? "0" : "9") + "</modFrete>" +
         (n.completa ? "<transporta><CNPJ>" + Cnpj("339154270001") + "</CNPJ><xNome>TRANSPORTADORA RAPIDA LTDA</xNome>"
                       "<IE>110042490114</IE><xEnder>RODOVIA DOS BANDEIRANTES KM 20</xEnder><xMun>SAO PAULO</xMun>"
                       "<UF>SP</UF></transporta><vol><qVol>3</qVol><esp>CAIXA</esp><marca>ATP</marca><pesoL>41.500"
                       "</pesoL><pesoB>44.250</pesoB></vol>"
                     : "") +
         "</transp>";
    // Either part alone is enough to open the group: the simples note has duplicates without fat.
    if (!n.dups.empty() || n.fat) {
        x += "<cobr>";
        if (n.fat)
            x += "<fat><nFat>" + std::to_string(n.nNF) + "</nFat><vOrig>" + Reais(cobrado) + "</vOrig><vDesc>" +
                 Reais(n.fatDesc) + "</vDesc><vLiq>" + Reais(n.vLiq) + "</vLiq></fat>";
        for (size_t k = 0; k < n.dups.size(); ++k) {
            char nd[24];
            // Numbered from "001", counting from k + 1.
            std::snprintf(nd, sizeof nd, "%03zu", k + 1);
            // Due dates step by 30 days from the issue, the first one 30 days after it, written
            // without the time.
            x += std::string("<dup><nDup>") + nd + "</nDup><dVenc>" +
                 Data(emissao + static_cast<std::time_t>(30 * (k + 1)) * 86400, false) + "</dVenc><vDup>" +
                 Reais(n.dups[k]) + "</vDup></dup>";
        }
        x += "</cobr>";
    }
    x += "<pag>";
    // The cash part and the billed part add up to vNF: 70000 and 126800 in the simples note. A
    // discount or interest on the bill does not enter here.
    if (n.aVista) x += "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>" + Reais(n.aVista) + "</vPag></detPag>";
    if (cobrado > 0)
        x += "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>" + Reais(cobrado) + "</vPag></detPag>";
    // The signature is a template: DigestValue, SignatureValue and X509Certificate are left empty
    // for xmlsec1 to fill. It stands after infNFe and inside NFe, as the enveloped transform and
    // the schema need.
    x += "</pag><infAdic><infCpl>PEDIDO " + std::to_string(n.nNF) + "</infCpl></infAdic>" +
         (n.completa ? std::string("<infRespTec><CNPJ>") + Cnpj("556677880001") + "</CNPJ><xContato>SUPORTE FISCAL"
                       "</xContato><email>suporte@erp-fornecedor.com.br</email><fone>1140028922</fone></infRespTec>"
                     : std::string()) +
         "</infNFe>"
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
         "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
         "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe" + chave +
         "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
         "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
         "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference></SignedInfo>"
         "<SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data>"
         "</KeyInfo></Signature></NFe>";
    // The template and the signed NFe keep names of their own beside the final file, so the steps
    // can be looked at after a failure and do not overwrite one another.
    const std::string modelo = pasta + "/" + n.nome + "-modelo.xml", assinada = pasta + "/" + n.nome + "-nfe.xml";
    Escrever(modelo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x);
    // The certificate follows the key in the same option so that xmlsec1 can place it in
    // X509Certificate. With --id-attr it learns that Id of infNFe is an identifier; without that
    // the Reference would not be resolved.
    EXPECT_EQ(Rodar("xmlsec1 --sign --privkey-pem '" + n.certificado + ".key," + n.certificado +
                    ".crt' --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe --output '" + assinada + "' '" +
                    modelo + "'"),
              0)
        << n.nome;
    std::string nfe = Ler(assinada);
    // Drops the XML declaration, which may stand only at the start of a document, as the text is
    // now put inside nfeProc. The wrapper declares the same default namespace, so the canonical
    // form of infNFe, and with it the digest, does not change.
    nfe = nfe.substr(nfe.find("<NFe"));
    while (!nfe.empty() && (nfe.back() == '\n' || nfe.back() == '\r')) nfe.pop_back();
    // 13 is the length of "<DigestValue>". The value filled in by xmlsec1 is repeated as digVal of
    // the protocol, which ties the protocol to this very text.
    const size_t d = nfe.find("<DigestValue>") + 13;
    const std::string digest = nfe.substr(d, nfe.find("</DigestValue>") - d);
    // The protocol is dated five seconds after the issue. Its number has 15 digits: 135, the four
    // of year and month from the key, and the last eight of the padded number.
    const std::string proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/"
                             "nfe\" versao=\"4.00\">" + nfe + "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
                             "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" +
                             Data(emissao + 5, true) + "</dhRecbto><nProt>135" + chave.substr(2, 4) +
                             std::string(nnf).substr(1) + "</nProt><digVal>" + digest + "</digVal><cStat>100"
                             "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    const std::string arquivo = pasta + "/" + n.nome + ".xml";
    Escrever(arquivo, proc);
    // Judges the finished file, wrapper and protocol included. A failure here means the note was
    // written badly, before the program under test has seen it.
    EXPECT_EQ(Rodar("xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                    "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd' '" + arquivo + "'"),
              0)
        << n.nome << ": " << arquivo;
    // Checked on the present clock, so a certificate that has ended must fail here. The comparison
    // with certificadoEmVigor makes an unexpected success a failure as well.
    EXPECT_EQ(Rodar("xmlsec1 --verify --trusted-pem '" + ac + "/ac.crt' --id-attr:Id "
                    "http://www.portalfiscal.inf.br/nfe:infNFe '" + arquivo + "'") == 0,
              certificadoEmVigor)
        << n.nome;
    return arquivo;
}

// The base of the tests below. The keys and certificates last for the whole run because generating
// them is slow; the database, the folders and the module are made anew for each test, so the rows
// of one are not seen by another.
class NotasDeFornecedores : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<TPastasTemporarias>();
        // A new database of the test's own.
        AbrirBaseNova(bd, std::string("fornecedores-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fdb");
        // The logged user is a global shared with other tests, so it is copied here and put back
        // by TearDown.
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        pasta = xml::teste::PastaTeste(std::string("compras/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The authority's keys in a folder of the run's own, gone with it.
        static xml::teste::TPastaPropria pastaAutoridade("quarv_autoridade_fornecedores");
        // Static, so that later tests find pronta set and skip the making of keys. The names and
        // documents filled in that branch live in static members for the same reason.
        static TAutoridade ac;
        if (!ac.pronta) {
            ac.Criar(pastaAutoridade.Caminho());
            // The supplier's e-CNPJ, the same company's other branch, and a
            // rural producer's e-CPF (the birth date, the CPF, the NIS, the
            // RG and its issuer, as the authorities write the person's data).
            const std::string atacado = Cnpj("482190730001");
            // The two numbers share their first eight digits and differ in the branch, 0001 and
            // 0002. This lets a note of one be signed by the other's certificate.
            cnpjAtacado = atacado;
            cnpjFilial = Cnpj("482190730002");
            cpfProdutor = Cpf("318457209");
            // The serial numbers 11 to 14 are taken here. The tests that issue more from the same
            // authority start higher, so that no two certificates share one.
            eCNPJ = ac.Certificado("atacado", "ATACADO PAULISTA LTDA:" + atacado,
                                   "otherName.1=2.16.76.1.3.4;OCTETSTRING:0101197031845720900000000000000000000012345"
                                   "67SSPSP\notherName.2=2.16.76.1.3.2;OCTETSTRING:MARIA RESPONSAVEL\n"
                                   "otherName.3=2.16.76.1.3.3;OCTETSTRING:" + atacado +
                                   "\notherName.4=2.16.76.1.3.7;OCTETSTRING:000000000000\n",
                                   11);
            eCNPJFilial = ac.Certificado("filial", "ATACADO PAULISTA LTDA:" + cnpjFilial,
                                         "otherName.1=2.16.76.1.3.3;OCTETSTRING:" + cnpjFilial + "\n", 12);
            eCPF = ac.Certificado("produtor", "JOAO PRODUTOR RURAL:" + cpfProdutor,
                                  "otherName.1=2.16.76.1.3.1;OCTETSTRING:15031968" + cpfProdutor +
                                      "1234567890100000000123456SSPSP\n"
                                      "otherName.2=2.16.76.1.3.6;OCTETSTRING:000000000000\n"
                                      "otherName.3=2.16.76.1.3.5;OCTETSTRING:0000000000000000000\n",
                                  13);
            cnpjSimples = Cnpj("773301550001");
            eCNPJSimples = ac.Certificado("simples", "COMERCIO SIMPLES ME:" + cnpjSimples,
                                          "otherName.1=2.16.76.1.3.3;OCTETSTRING:" + cnpjSimples + "\n", 14);
        }
        // The subfolder with the certificate alone. The tests that issue their own certificates go
        // up one level from it to reach the key.
        autoridade = ac.pasta + "/ac";
        InstalarEsquemasNFe(QUARV_PASTA_PROGRAMAS);
        // The registers of people and products have to be known to the menu, since the import and
        // the item registration open their windows.
        menu = NovoMenuPrincipal([] {
            RegistrarCadastrosPessoas();
            RegistrarCadastrosProdutos();
        });
        dm = NovoModulo<TDMCompras>(bd);
    }
    // The module goes first, while the database and the windows it works with still exist; the
    // temporary folders go last.
    void TearDown() override {
        dm.reset();
        Usuario = antes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::string Q(const std::string& sql) { return Valor(bd, sql); }
    // The shop's first section, through its register.
    std::string SecaoNova() {
        // Returns the code given to the section, which Gravada writes in each product.
        auto secoes = NovoModulo<TDMSecoes>(bd);
        secoes->Novo();
        secoes->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("GERAL");
        EXPECT_TRUE(secoes->Gravar());
        return secoes->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    }
    // The shop's tax rule for its state's sales (ICMS at 18 %), which each
    // product registered from a note takes, as its first sale needs.
    std::string TributacaoNova() {
        auto regras = NovoModulo<TDMTributacoes>(bd);
        regras->Novo();
        db::TDataSet& t = regras->TabelaPrincipal;
        // A code is supplied if the new record came without one: the highest in the table plus
        // one, or 1 when the table is empty.
        if (t.FieldByName("CODIGO")->IsNull())
            t.FieldByName("CODIGO")->SetAsString(Valor(bd, "select coalesce(max(CODIGO), 0) + 1 from TRIBUTACOES"));
        t.FieldByName("INCIDENCIA")->SetAsString("1");
        t.FieldByName("ICMS_ORIGEM")->SetAsString("0");
        t.FieldByName("ICMS_TIPO")->SetAsString("00");
        t.FieldByName("ALIQUOTA")->SetAsFloat(18);
        EXPECT_TRUE(regras->Gravar());
        return t.FieldByName("CODIGO")->AsString();
    }
    // Must be filled from TributacaoNova before Gravada is called, which writes it in TRIB_SAIDA
    // of each product.
    std::string tributacao;
    // The note imported into the new entry of `m`, its issuer registered in
    // the people window when `novo`; false (the entry given up) when refused.
    bool Importada(TDMCompras& m, const TNota& n, const std::string& arquivo, bool novo) {
        // The answers are queued before the import because the dialogs open inside that call.
        // Their order is the order in which the questions come: the confirmation, the unknown
        // issuer with its window, then the cash part.
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (novo)
            dialogs->ExpectMessage("Emitente da nota fiscal (" + Formatado(n.doc) + " - " + n.xNome + ") não está cadastrado",
                                   ui::mrYes)
                .ExpectModal("FormContatos", [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtGravar->Click(); });
        // What the duplicates leave of the note is told, for the user to complete.
        if (n.aVista) dialogs->ExpectMessage("informe no parcelamento os R$ " + Brl(n.aVista) + " restantes", ui::mrOk);
        // A refusal is recorded, the unused answers are cleared so that they do not reach the next
        // note, and the entry is given up to leave the module ready for another Novo.
        try {
            m.ImportarXMLNFe(arquivo, true);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused: " << e.what();
            dialogs->Clear();
            m.Desistir();
            return false;
        }
        // An answer left over means a question that did not come, such as an issuer wrongly found
        // as registered, so it counts as a failure even when the import went through.
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        dialogs->Clear();
        return true;
    }
    // The entry completed as the user does and saved: each item's product
    // registered from the note's item (F6) in the section the user picks,
    // the part paid in cash typed as an instalment.
    bool Gravada(TDMCompras& m, const TNota& n, const std::string& secao) {
        // Goes through the rows the import created. The window's handler is queued in each pass,
        // since one is used up by each call of CadastrarProdutoItem.
        for (m.TabelaDetalhe.First(); !m.TabelaDetalhe.Eof(); m.TabelaDetalhe.Next()) {
            dialogs->ExpectModal("FormProdutos", [&](ui::TCustomForm& f) {
                auto& form = static_cast<TFormProdutos&>(f);
                // Shows that the window opened filled from the note's item and not blank.
                EXPECT_EQ(form.edDescricao->Text().rfind("MERCADORIA ", 0), 0u) << form.edDescricao->Text();
                form.DM().TabelaPrincipal.FieldByName("SECAO")->SetAsString(secao);
                // The state's tax row is prepared before TRIB_SAIDA is written in its dataset.
                form.DM().PrepararTributacaoEstado();
                form.DM().dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsString(tributacao);
                form.BtGravar->Click();
            });
            m.CadastrarProdutoItem();
            // Saving the window is not enough: the new product must also have come back into the
            // entry's row.
            EXPECT_FALSE(m.TabelaDetalhe.FieldByName("PRODUTO")->IsNull());
        }
        // The duplicates arrive with the import, but the cash part does not, so it is added as one
        // more instalment, after them.
        if (n.aVista) {
            m.NovaParcela();
            m.dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            // FromRaw takes ten-thousandths, hence cents times 100: 70000 becomes 7000000, which
            // is 700.0000.
            m.dstParcelamento.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromRaw(n.aVista * 100));
            m.dstParcelamento.Post();
        }
        // Stays false both when Gravar returns false and when it throws, so both ways lead to the
        // same clearing up below.
        bool gravada = false;
        try {
            gravada = m.Gravar();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "save: " << e.what();
        }
        if (!gravada) {
            // Adds the text of the last dialog shown, if there was one, as it may tell why the
            // entry was refused.
            ADD_FAILURE() << "not saved: " << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
            dialogs->Clear();
            m.Desistir();
        }
        return gravada;
    }
    // The administrator trusts the suppliers' authority by its folder.
    void ConfiarNaAutoridade() {
        // Matching on the name makes this replace the setting if it already exists instead of
        // adding a second one. It has to run before a note is imported.
        Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                      "('compras.pasta_autoridades_confiaveis', 0, '" + autoridade + "') matching (NOME)"});
    }

    // Declared before dm, so that the module, which uses this connection, would also be destroyed
    // before it.
    db::TIBDatabase bd;
    std::unique_ptr<TPastasTemporarias> pastas;
    TUsuario antes;
    std::string pasta, autoridade;
    // Static because the certificates are made in the first SetUp and later fixtures, each a new
    // object, still need their paths and numbers.
    static inline std::string cnpjAtacado, cnpjFilial, cnpjSimples, cpfProdutor, eCNPJ, eCNPJFilial, eCNPJSimples, eCPF;
    TMenuPrincipal* menu = nullptr;
    TModulo<TDMCompras> dm;
};

// Each note through the user's steps: a new entry, the XML imported, the
// unknown issuer registered in the people window, the part the duplicates
// leave completed as the user types it, saved; then read back.
TEST_F(NotasDeFornecedores, EachSuppliersNoteIsSavedAsItSays) {
    // Without one of the tools the notes cannot be written, so the test stops here with a single
    // failure instead of one for each command.
    ASSERT_EQ(Rodar("command -v xmllint && command -v xmlsec1 && command -v openssl && command -v faketime"), 0);
    // An item: its CST or CSOSN, quantity and unit value as written, and
    // freight, insurance, discount and other expenses (cents), IPI rate.
    const auto item = [](std::string cst, std::string q, std::string v, std::array<int64_t, 4> extras = {},
                         double pIPI = 0) {
        TItem i;
        i.cst = std::move(cst);
        i.qCom = std::move(q);
        i.vUnCom = std::move(v);
        i.frete = extras[0];
        i.seg = extras[1];
        i.desc = extras[2];
        i.outro = extras[3];
        i.pIPI = pIPI;
        return i;
    };
    const std::string atacado = "ATACADO PAULISTA LTDA";
    std::vector<TNota> notas = {
        // A wholesaler of the normal regime: ST with its FCP, IPI, freight;
        // duplicates carrying interest above vLiq.
        {.nome = "juros", .doc = cnpjAtacado, .xNome = atacado, .nNF = 4101, .certificado = eCNPJ,
         .itens = {item("00", "10.0000", "150.00"), item("10", "4.0000", "212.50", {1500, 0, 0, 0}, 5)},
         .fat = true, .juros = 4800, .partes = {50, 50}, .completa = true},
        // Signed by the e-CNPJ of another establishment of the company: an
        // invoice discount, three duplicates; screws by the thousand at a
        // unit value below a cent, a fraction of a kilogram.
        {.nome = "desconto", .doc = cnpjAtacado, .xNome = atacado, .nNF = 4102, .certificado = eCNPJFilial,
         .itens = {item("00", "8.0000", "250.00", {}, 10), item("00", "10000.0000", "0.0123456789"),
                   item("00", "0.3750", "88.8888888889")},
         .fat = true, .fatDesc = 4000, .partes = {30, 30, 40}},
        // Relieved ICMS not deducted from vNF; freight, insurance, other
        // expenses and a discount per item.
        {.nome = "desonerada", .doc = cnpjAtacado, .xNome = atacado, .nNF = 4103, .certificado = eCNPJ,
         .itens = {item("20", "12.0000", "85.00", {2390, 410, 0, 750}), item("40", "1.5000", "33.3333", {0, 0, 500, 0})},
         .fat = true, .partes = {100}},
        // A Simples supplier's CSOSN, paid partly in cash: duplicates and no fat.
        {.nome = "simples", .doc = cnpjSimples, .xNome = "COMERCIO SIMPLES ME", .crt = 1, .serie = 2, .nNF = 88,
         .certificado = eCNPJSimples,
         .itens = {item("101", "3.0000", "400.00"), item("102", "2.0000", "250.00"), item("202", "1.0000", "80.00"),
                   item("500", "2.0000", "60.00"), item("900", "1.0000", "30.00"), item("103", "1.0000", "10.00"),
                   item("300", "1.0000", "10.00"), item("400", "1.0000", "10.00")},
         .partes = {50, 50}, .aVista = 70000},
        // A rural producer's note, series 920, signed by the producer's
        // e-CPF: fractional quantities, unit values of ten decimals.
        {.nome = "produtor", .doc = cpfProdutor, .xNome = "JOAO PRODUTOR RURAL", .serie = 920, .nNF = 17,
         .certificado = eCPF, .itens = {item("41", "2.5000", "1234.5678901234"), item("60", "3.1250", "7.3333333333")},
         .fat = true, .partes = {100}},
    };
    ConfiarNaAutoridade();
    const std::string secao = SecaoNova();
    tributacao = TributacaoNova();
    std::filesystem::create_directories(pasta + "/notas");
    // One instant for the whole list, so the notes share a date. It lies within the certificates'
    // validity, which began 30 days earlier.
    const std::time_t agora = std::time(nullptr);
    // By reference, because the values compared below are those Escrita writes into the note.
    for (TNota& n : notas) {
        SCOPED_TRACE(n.nome);
        const std::string arquivo = Escrita(n, pasta + "/notas", autoridade, agora);
        const std::string documento = Formatado(n.doc);
        dm->Novo();
        // Whether the issuer is new is asked of the database for each note: three share one CNPJ,
        // so the question is expected for the first and not for the other two. A refused note has
        // already recorded its failure, and the loop goes on to the next.
        if (!Importada(*dm, n, arquivo, Q("select count(*) from PESSOAS where CPF_CNPJ = '" + documento + "'") == "0") ||
            !Gravada(*dm, n, secao))
            continue;
        const std::string numero = dm->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsString();
        // The columns are joined into one text and compared at once. In SQL a null joined with ||
        // makes the whole text null, so a column left empty shows up too. The last field is N for
        // the note that says its relieved ICMS is not deducted.
        EXPECT_EQ(Q("select P.CPF_CNPJ || '|' || trim(C.MODELO) || '|' || C.SERIE || '|' || C.NOTAFISCAL || '|' || "
                    "C.CHAVE_DFE || '|' || cast(C.TOTAL_NOTA as numeric(18,2)) || '|' || C.AD_DESON_ICMS_TNOTA from "
                    "COMPRAS C join PESSOAS P on P.CODIGO = C.FORNECEDOR where C.NUMPEDIDO = " + numero),
                  documento + "|55|" + std::to_string(n.serie) + "|" + std::to_string(n.nNF) + "|" + n.chave + "|" +
                      Reais(n.vNF) + "|" + (n.nome == "desonerada" ? "N" : "S"));
        // The cash part comes after the duplicates, as Gravada types it last and the query orders
        // by PARCELA. Both sides end in "|", so an empty list also has the same form.
        std::string parcelas;
        for (int64_t d : n.dups) parcelas += Reais(d) + "|";
        if (n.aVista) parcelas += Reais(n.aVista) + "|";
        EXPECT_EQ(Q("select list(cast(VALOR as numeric(18,2)), '|') || '|' from (select VALOR from PCCOMPRA where "
                    "NUMPEDIDO = " + numero + " order by PARCELA)"),
                  parcelas);
        // The cash part is left out: in the simples note the instalments add up to 196800 but the
        // payables to 126800.
        int64_t aPagar = 0;
        for (int64_t d : n.dups) aPagar += d;
        EXPECT_EQ(Q("select cast(cast(sum(VALOR) as numeric(18,2)) as varchar(24)) from PAGAR where COMPRA = " + numero), Reais(aPagar))
            << "the payables are the duplicates";
        std::string itens;
        for (const TItem& i : n.itens) {
            // The entry keeps four decimals of the unit value, while vProd keeps the amount from
            // the full one. The screws are stored as 0.0123 with a total of 123.46, though 10000
            // times 0.0123 would give 123.00; the total must not be recomputed.
            const long double v = std::stold(i.vUnCom);
            itens += Num(std::stod(i.qCom), 4) + " " + Num(static_cast<double>(std::roundl(v * 10000) / 10000), 4) +
                     " " + Reais(i.vProd) + " " + Reais(i.vBC) + " " + Reais(i.vICMS) + " " + Reais(i.vST) + " " +
                     Reais(i.vFCPST) + " " + Reais(i.vIPI) + " " + Reais(i.frete) + " " + Reais(i.seg) + " " +
                     Reais(i.desc) + " " + Reais(i.outro) + " " + Reais(i.vDeson) + " " + Reais(i.vPIS) + " " +
                     Reais(i.vCOFINS) + "|";
        }
        // In the same order as the values joined into itens above, since the comparison is by
        // position. A column added here needs its value in the same place there.
        const char* duas[] = {"VALORTOTAL", "BASECALC_ICMS", "VALOR_ICMS", "VALOR_ICMS_ST", "VALOR_ICMS_FCP_ST",
                              "VALOR_IPI", "VALOR_FRETE", "VALOR_SEGURO", "VDESCONTO", "VALOR_DESPESAS",
                              "VALOR_DESON_ICMS", "VALOR_PIS", "VALOR_COFINS"};
        std::string colunas = "QUANT || ' ' || VALORUNIT";
        // A null counts as 0.00. Without coalesce one null would make the whole row's text null,
        // and list would skip it.
        for (const char* c : duas) colunas += std::string(" || ' ' || cast(coalesce(") + c + ", 0) as numeric(18,2))";
        EXPECT_EQ(Q("select list(" + colunas + ", '|') || '|' from (select * from ITCOMPRA where NUMPEDIDO = " +
                    numero + " order by ITEM)"),
                  itens);
    }
}

// The signer's certificate is held to the instant the note was issued, its
// dhEmi on the issuer's clock with the offset it carries: a certificate
// begun an hour before a note issued now at -03:00 signs it; one that ended
// an hour before does not.
TEST_F(NotasDeFornecedores, TheSignersCertificateIsHeldToTheInstantOfIssue) {
    // Takes over the folder where SetUp already made the authority, so Certificado can sign with
    // its key and Criar must not be called: it would replace the authority.
    TAutoridade ac;
    ac.pasta = std::filesystem::path(autoridade).parent_path().string();
    const std::string cnpj = Cnpj("615502840001");
    ConfiarNaAutoridade();
    struct TCaso {
        const char* nome;
        const char* desde;
        int dias;
        bool aceita;
    };
    // Kept above the serials of SetUp. It is read for the number before it is raised for the
    // certificate, so the first case has note 520 and serial 21, the second 521 and 22.
    int serial = 20;
    // The first began an hour ago. The second began 49 hours ago and lasted two days, so it ended
    // an hour before the note.
    for (const TCaso& c : {TCaso{"recente", "-1h", 365, true}, TCaso{"vencido", "-49h", 2, false}}) {
        SCOPED_TRACE(c.nome);
        TNota n{.nome = c.nome, .doc = cnpj, .xNome = "DISTRIBUIDORA RECENTE LTDA", .nNF = 500 + serial,
                .certificado = ac.Certificado(std::string("validade-") + c.nome, "DISTRIBUIDORA RECENTE LTDA:" + cnpj,
                                              "otherName.1=2.16.76.1.3.3;OCTETSTRING:" + cnpj + "\n", ++serial,
                                              c.desde, c.dias),
                .itens = {}};
        TItem i;
        i.cst = "00";
        i.qCom = "1.0000";
        i.vUnCom = "100.00";
        n.itens.push_back(i);
        // The case's result is passed on as well, because xmlsec1 has to refuse the ended
        // certificate just as the import does.
        const std::string arquivo = Escrita(n, pasta, autoridade, std::time(nullptr), c.aceita);
        dm->Novo();
        // Answers are queued for the accepted note alone. Registering the issuer is declined, as
        // the check needs the key in the entry and no saved purchase.
        if (c.aceita)
            dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
                .ExpectMessage("não está cadastrado", ui::mrNo);
        // The two outcomes are checked on opposite sides: reaching the line after the import is
        // right for the accepted case, the exception for the other. The text is compared too, so
        // that a refusal for another reason does not pass.
        try {
            dm->ImportarXMLNFe(arquivo, true);
            EXPECT_TRUE(c.aceita) << "a note signed after its certificate ended was taken";
            EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString(), n.chave);
        } catch (const std::exception& e) {
            EXPECT_FALSE(c.aceita) << e.what();
            EXPECT_NE(std::string(e.what()).find("Certificado fora da validade na emissão da NF-e"), std::string::npos)
                << e.what();
        }
        // Done in both cases, so the next one begins without old answers and without an open
        // entry.
        dialogs->Clear();
        dm->Desistir();
    }
}

// Two accounts of the station at once, each on its own connection: both
// import a note of the same new supplier into an entry of their own before
// either saves. The supplier is registered once, both entries saved with it.
TEST_F(NotasDeFornecedores, TwoAccountsImportingTheSameNewSuppliersNotesAtOnceRegisterItOnce) {
    // A second connection to the same database file, with the module of the second account on it.
    // What one account registers reaches the other through the database and not through shared
    // objects.
    db::TIBDatabase outra;
    outra.DatabaseName = bd.DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    auto segunda = NovoModulo<TDMCompras>(outra);
    ConfiarNaAutoridade();
    const std::string secao = SecaoNova();
    tributacao = TributacaoNova();
    // The authority of SetUp again, reached by its folder, with serial 40 to stay clear of those
    // used elsewhere.
    TAutoridade ac;
    ac.pasta = std::filesystem::path(autoridade).parent_path().string();
    const std::string cnpj = Cnpj("907713460001");
    const std::string certificado = ac.Certificado("duas-contas", "FERRAGENS DO PORTO LTDA:" + cnpj,
                                                   "otherName.1=2.16.76.1.3.3;OCTETSTRING:" + cnpj + "\n", 40);
    // Same issuer and certificate, but numbers 700 and 701 and different prices, so the two keys
    // differ and neither note is a repetition of the other.
    std::vector<TNota> notas;
    for (int k = 0; k < 2; ++k) {
        TItem i;
        i.cst = "00";
        i.qCom = "3.0000";
        i.vUnCom = k ? "19.90" : "45.00";
        notas.push_back({.nome = "conta" + std::to_string(k), .doc = cnpj, .xNome = "FERRAGENS DO PORTO LTDA",
                         .nNF = 700 + k, .certificado = certificado, .itens = {i}, .fat = true, .partes = {100}});
    }
    const std::time_t agora = std::time(nullptr);
    const std::string arquivo0 = Escrita(notas[0], pasta, autoridade, agora),
                      arquivo1 = Escrita(notas[1], pasta, autoridade, agora);
    // Both entries are open before either import, so neither can rely on what it loaded after the
    // other had registered the supplier.
    dm->Novo();
    segunda->Novo();
    ASSERT_TRUE(Importada(*dm, notas[0], arquivo0, true));
    // The other account finds the supplier the first one registered.
    ASSERT_TRUE(Importada(*segunda, notas[1], arquivo1, false));
    // Saved in the opposite order of the imports: the account that registered the supplier still
    // has its entry open while the other saves.
    EXPECT_TRUE(Gravada(*segunda, notas[1], secao));
    EXPECT_TRUE(Gravada(*dm, notas[0], secao));
    // Two purchases, one distinct supplier. Counting the suppliers in COMPRAS shows that both
    // entries point to the same person.
    EXPECT_EQ(Q("select count(*) || '|' || count(distinct C.FORNECEDOR) || '|' || min(P.CPF_CNPJ) from COMPRAS C join "
                "PESSOAS P on P.CODIGO = C.FORNECEDOR"),
              "2|1|" + Formatado(cnpj));
    // Catches what the count above would miss: a second record of the person that no purchase
    // uses.
    EXPECT_EQ(Q("select count(*) from PESSOAS where CPF_CNPJ = '" + Formatado(cnpj) + "'"), "1");
    // The module is released while its connection, outra, still exists.
    segunda.reset();
}

}  // namespace quarv::teste::notas_fornecedores
