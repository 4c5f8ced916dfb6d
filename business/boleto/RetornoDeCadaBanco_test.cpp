// A shop of each bank registers its account and wallet as the bank gave
// them, issues boletos, writes their remittance and, days later, reads the
// bank's return: every title paid is settled once at what the payer paid, a
// short payment leaves its balance open, an unknown number books nothing and
// a second read of the same file books nothing again. The returns are made
// here from each bank's layout, with the bank's own codes (its wallet codes,
// its control digits, an account written with its digit), sharing nothing
// with the program's readers.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "business/boleto/BoletoDados.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/RetornoDeCadaBancoTeste.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/ContaDigitadaTeste.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/VariantesTeste.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "registers/BancosCobranca.h"

using namespace quarv;
using quarv::teste::D;
using quarv::teste::E;
using quarv::teste::L1;
using quarv::teste::Executar;
using quarv::teste::Linha;

// (the banks' side: RetornoDeCadaBancoTeste.h)
namespace quarv::teste::retorno {
namespace {

// The independent checker of CNAB files (business/boleto/testdata): its
// output, "ok N" when every file holds to the frame.
std::string ConferirCnab(const std::vector<std::string>& arquivos) {
    std::string cmd = "python3 '" + std::string(QUARV_SOURCE_DIR) + "/business/boleto/testdata/conferir_cnab.py'";
    for (const auto& a : arquivos) cmd += " '" + a + "'";
    FILE* f = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!f) return "erro: python3 não pôde ser executado";
    std::string saida;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) saida += buf;
    ::pclose(f);
    return saida;
}

// The shop's other account at a bank: each identifier with its first
// significant digit raised by one (9 to 1), so that the bank writes it apart
// from the first account's whatever zeros it puts before it or digit after.
std::string OutraConta(const std::string& v) {
    std::string r = v;
    for (char& c : r)
        if (c >= '1' && c <= '9') {
            c = c == '9' ? '1' : static_cast<char>(c + 1);
            break;
        }
    return r;
}

// The bank's codes of a title written off and of an entry refused, and the
// reason it gives of the refusal as its line writes it.
struct TOcorrenciasDoBanco {
    std::string baixa, recusa, motivos;
};
TOcorrenciasDoBanco OcorrenciasDoBanco(const TFormatoCobranca& f) {
    // (BRB's return codes are 00, 02, 05, 06 and 09 alone; Unicred do
    // Brasil's answer instructions, not entries)
    if (f.Banco == 70 || f.Banco == 136) return {};
    // Citibank's CNAB 400: 02 written off, 99 refused, reason 22 (the number)
    if (f.Banco == 745 && f.Cnab == 400) return {"02", "99", "22"};
    if (f.Banco == 4) return {"09", "51", ""};   // Nordeste: 09 simple write-off, 51 entry refused
    if (f.Banco == 77) return {"07", "03", ""};   // Inter: 07 simple write-off
    if (f.Banco == 104 && f.Cnab == 400) return {"02", "99", "09"};   // SICOB: 02 written off, 99 refused
    // The frame's: 09 written off, 03 entry refused, reason 08 (the number)
    return {"09", "03", "08"};
}

class RetornoDeCadaBanco : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        pasta = db::test::TempFolder() + "/retorno-de-cada-banco/remessas/";
        retornos = db::test::TempFolder() + "/retorno-de-cada-banco/retornos/";
        rtl::ForceDirectories(pasta);
        rtl::ForceDirectories(retornos);
        Parametros().SetDiretorioRemessa(pasta);
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(*bd);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // A database of the shop as it starts with this bank: the company, a
    // client with its address, three receivables due in a week.
    void NovaLoja() {
        Executar(*bd,
                 {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBIMENTOS", "delete from MOVCONTAS",
                  "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS", "delete from CONTA_GRUPO",
                  "delete from CONTAS where CODIGO <> 99999", "set generator GEN_CONTAS_CODIGO to 1000",
                  "delete from CONFIGURACAO where NOME starting with 'remessa.' or NOME starting with 'retorno.'",
                  "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9001, 'PORTO ALEGRE', 'RS', "
                  "4314902) matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, "
                  "'RUA A', '10', 'CENTRO', '90.000-100', 9001) matching (ID)",
                  "update PESSOAS set ENDERECO = 9001 where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9001) matching (EMPRESA)"});
        for (const auto& f : Arquivos()) rtl::DeleteFile(f);
        const rtl::TDateTime vencimento = std::floor(rtl::Date()) + 7;
        for (const auto& [numdoc, valor] :
             {std::pair<const char*, const char*>{"NF1", "150.75"}, {"NF2", "99.90"}, {"NF3", "50.00"}})
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, "
                                       "VALOR, FORMAPAGTO) values ('%s', '%s', 0, 501, '%s', %s, 6)",
                                       {std::string(numdoc), rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()),
                                        rtl::FormatDateTime("yyyy-mm-dd", vencimento), std::string(valor)})});
    }
    // The account as the shop types it in the bank-account register, with its wallet.
    int RegistrarConta(const TBancoDaLoja& b) {
        Executar(*bd, {rtl::Format("update or insert into BANCOS (NUMBANCO, NOME) values ('%s', '%s') "
                                   "matching (NUMBANCO)",
                                   {std::string(b.banco), std::string(b.nomeBanco)})});
        auto dm = teste::NovoModulo<TDMContas>(*bd);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        t.FieldByName("DESCRICAO")->SetAsString(std::string("CONTA ") + b.nomeBanco);
        t.FieldByName("NUMBANCO")->SetAsString(b.banco);
        t.FieldByName("AGENCIA")->SetAsString(b.agencia);
        t.FieldByName("AGENCIADIGITO")->SetAsString(b.agenciaDigito);
        t.FieldByName("NUMERO")->SetAsString(b.numero);
        t.FieldByName("NUMERODIGITO")->SetAsString(b.numeroDigito);
        t.FieldByName("CODCEDENTE")->SetAsString(b.cedente);
        t.FieldByName("CODCEDENTEDIGITO")->SetAsString(b.cedenteDigito);
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString(b.carteira);
        dm->TabelaDetalhe.FieldByName("PADRAO")->SetAsInteger(b.padrao);
        dm->TabelaDetalhe.FieldByName("CONVENIO")->SetAsString(b.convenio);
        dm->TabelaDetalhe.Post();
        EXPECT_TRUE(dm->Gravar());
        return std::stoi(Texto(rtl::Format("select max(CODIGO) from CONTAS where NUMBANCO = '%s' and NUMERO = '%s'",
                                           {std::string(b.banco), std::string(b.numero)})));
    }
    // Boletos of the open receivables, and a remittance of them to save.
    auto EmitirEPrepararRemessa(int conta, const TBancoDaLoja& b, int titulos = 3) {
        const TCarteiraBoleto carteira{conta, b.carteira, b.padrao, b.convenio};
        {
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirSelecao();
            EXPECT_EQ(dm->SelecionarTitulos({}), titulos);
            rtl::TStringList instrucoes;
            EXPECT_EQ(dm->GerarBoletos(carteira, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM"), titulos);
        }
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, b.carteira);
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(b.formato);
        EXPECT_EQ(r->AdicionarBoletos({}), titulos);
        return r;
    }
    // Boletos of the open receivables, and their remittance written.
    std::string EmitirERemeter(int conta, const TBancoDaLoja& b, int titulos = 3) {
        auto r = EmitirEPrepararRemessa(conta, b, titulos);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        EXPECT_TRUE(r->Gravar());
        const auto lista = Arquivos();
        EXPECT_EQ(lista.size(), 1u);
        if (lista.empty()) return {};
        amostras.push_back(rtl::teste::GuardarAmostraArquivo("boleto/remessa", std::string(b.nome) + ".rem", lista.front()));
        return lista.front();
    }
    std::vector<std::string> Arquivos() {
        rtl::TFindOptions o;
        o.FullPaths = true;
        return rtl::FindFiles(pasta, "*", o);
    }
    // The return window's road: read, find the account, process (on the
    // account the user chooses when none is found).
    int Processar(const std::string& caminho, int daLoja, std::vector<std::string>* avisos = nullptr) {
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(caminho);
        const int conta = dm.LocalizarConta();
        lista.clear();
        linhas.clear();
        for (dm.cdsTitulos.First(); !dm.cdsTitulos.Eof(); dm.cdsTitulos.Next()) {
            linhas[dm.cdsTitulos.FieldByName("DOCUMENTO")->AsString()] = {
                dm.cdsTitulos.FieldByName("ACAO_TRATAMENTO")->AsInteger(),
                dm.cdsTitulos.FieldByName("DESCRICAO_OCORRENCIA")->AsString()};
            for (const char* c : {"DOCUMENTO", "NOSSO_NUMERO", "CARTEIRA", "DESCRICAO_OCORRENCIA", "ACAO_TRATAMENTO",
                                  "NOME_CLIENTE", "VALOR_PAGO"})
                lista += dm.cdsTitulos.FieldByName(c)->AsString() + " | ";
            lista += "\n";
        }
        // The report of the file, beside the list, by the title's document.
        relatorio.clear();
        {
            db::TClientDataSet dados;
            dm.PreencherDadosRelatorio(dados);
            for (dados.First(); !dados.Eof(); dados.Next())
                relatorio[dados.FieldByName("Documento")->AsString()] = dados.FieldByName("DescricaoOcorrencia")->AsString();
        }
        dm.Processar(conta != 0 ? conta : daLoja);
        if (avisos) *avisos = dm.Avisos();
        return conta;
    }
    std::string T(const std::string& sql) { return Texto(sql); }
    std::string pasta, retornos;
    std::string lista;   // the return window's list of the last file read, for a failure's message
    // The same list by the title's document: the action offered and the occurrence shown.
    std::map<std::string, std::pair<int, std::string>> linhas;
    std::map<std::string, std::string> relatorio;   // and the occurrence the file's report gives each
    std::vector<std::string> amostras;   // the files written and read, for the checker
    std::string naoDistinguidas;   // the returns whose identifiers named neither of the bank's two accounts
    void UmBanco(const TFormatoCobranca& f, const TBancoDaLoja& b);
};


// Every bank and format of the banks' list the bank-account register
// offers, as its shop registers the account (a number apart from the
// beneficiary code) and wallet: three boletos issued and remitted, then the
// bank's return of them and of a title of another shop, made from the
// bank's layout with its own codes and digits. Each title is settled once
// at what the payer paid, with the interest (NF1, paid late) and discount
// (NF3) the bank tells, on the day of the credit; NF2, paid short, keeps
// its balance open and the user is told; the title of another shop is
// left alone, and a second read books nothing. The remittances and returns
// pass the CNAB checker that shares nothing with the program.
TEST_F(RetornoDeCadaBanco, CadaBancoEFormatoDaListaLiquidaOsSeusTitulosUmaVez) {
    int formatos = 0;
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        const std::string formato = rtl::Format("%.3d CNAB%d", {f.Banco, f.Cnab}) +
                                    (f.Variante ? std::string(" (") + f.Variante + ")" : "");
        SCOPED_TRACE(formato);
        const auto it = LojasDeCadaFormato().find(ChaveDaLoja(f));
        if (it == LojasDeCadaFormato().end()) {
            ADD_FAILURE() << "nenhuma loja nem retorno do banco para " << formato;
            continue;
        }
        std::printf("[ banco ] %s (%s)\n", formato.c_str(), it->second.nome);
        ++formatos;
        try {
            UmBanco(f, it->second);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(formatos, 0);
    EXPECT_EQ(ConferirCnab(amostras), rtl::Format("ok %d\n", {static_cast<int>(amostras.size())}));
    if (!naoDistinguidas.empty())
        std::printf("Retornos sem o que distingue as duas contas do banco:%s\n", naoDistinguidas.c_str());
}

void RetornoDeCadaBanco::UmBanco(const TFormatoCobranca& f, const TBancoDaLoja& b) {
    {
        NovaLoja();
        // The shop's other account at the bank, registered first: another
        // account number, beneficiary code and agreement at the same agency.
        TBancoDaLoja segunda = b;
        const std::string numero = OutraConta(b.numero), cedente = OutraConta(b.cedente),
                          convenio = OutraConta(b.convenio);
        segunda.numero = numero.c_str();
        segunda.cedente = cedente.c_str();
        segunda.convenio = convenio.c_str();
        segunda.beneficiario.conta = OutraConta(b.beneficiario.conta);
        segunda.beneficiario.codigo = OutraConta(b.beneficiario.codigo);
        segunda.beneficiario.convenio = OutraConta(b.beneficiario.convenio);
        const int contaSegunda = RegistrarConta(segunda);
        const int conta = RegistrarConta(b);
        const std::string remessa = EmitirERemeter(conta, b);
        ASSERT_NE(remessa, "");
        const auto registros = teste::Registros(rtl::ReadFileBytes(remessa));
        ASSERT_FALSE(registros.empty());
        // (BRB's remittance begins with a short header of its own.)
        EXPECT_EQ(static_cast<int>(registros.back().size()), f.Cnab) << "the remittance in the list's format";
        std::vector<TTituloBanco> titulos;
        long long bancario = 31000;
        std::string nossos;
        for (const auto& l : rtl::SplitString(T("select list(NUMERO_DOCUMENTO || ':' || NOSSO_NUMERO, ' ') from "
                                                "(select * from BOLETOS_BANCARIOS order by ID)"),
                                              " ")) {
            const auto p = l.find(':');
            TTituloBanco t;
            t.documento = l.substr(0, p);
            t.nosso = b.numeroDoBanco ? std::to_string(++bancario) : l.substr(p + 1);
            t.tarifa = 190;
            if (t.documento == "NF1") t.valor = 15075, t.juros = b.soRecebido ? 0 : 210, t.pago = 15075 + t.juros;
            if (t.documento == "NF2") t.valor = 9990, t.pago = 6000;
            if (t.documento == "NF3") t.valor = 5000, t.desconto = b.soRecebido ? 0 : 500, t.pago = 5000 - t.desconto;
            titulos.push_back(t);
            // Under the bank's own number from the return on, where the bank gives it.
            nossos += (nossos.empty() ? "" : " ") + t.documento + ":" + t.nosso;
        }
        ASSERT_EQ(titulos.size(), 3u);
        titulos.push_back({"77777", "XX9", 5000, 5000, 190});   // a title of another shop's file
        TBeneficiarioBanco ben = b.beneficiario;
        ben.cnpj = "11222333000181";
        ben.nome = "COMERCIO AVILA LTDA";
        const std::string conteudo = b.retorno(ben, titulos);
        const std::string caminho = retornos + b.nome + ".ret";
        rtl::WriteFileBytes(caminho, conteudo);
        amostras.push_back(rtl::teste::GuardarAmostra("boleto/retorno", std::string(b.nome) + ".ret", conteudo));

        std::vector<std::string> avisos;
        // The account found from the file's identifiers; where they cannot
        // tell the shop's two accounts at the bank apart, none is taken and
        // the user's choice is processed (told apart below).
        const int achada = Processar(caminho, conta, &avisos);
        // (the bank's files of the two accounts differ where the layout carries what tells them apart)
        TBeneficiarioBanco outraConta = segunda.beneficiario;
        outraConta.cnpj = ben.cnpj;
        outraConta.nome = ben.nome;
        const bool distintos = b.retorno(outraConta, titulos) != conteudo;
        if (achada == 0) naoDistinguidas += " " + std::string(b.nome);
        EXPECT_EQ(achada, distintos && !b.leSemIdentificador ? conta : 0) << "the account found from the file";
        // Booked on the day paid, confirmed on the day credited.
        const std::string credito = rtl::FormatDateTime("yyyy-mm-dd", Credito());
        const std::string dias = b.umaData ? credito + ":" + credito + ":0" :
                                 rtl::FormatDateTime("yyyy-mm-dd", Ocorrencia()) + ":" + credito + ":1";
        const std::string juros = b.soRecebido ? "0.0000" : "2.1000", desconto = b.soRecebido ? "0.0000" : "5.0000";
        EXPECT_EQ(T("select list(R.NUMDOC || ':' || R.SITUACAO || ':' || coalesce(RC.VALORREC, 0) || ':' || "
                    "coalesce(RC.JUROREC, 0) || ':' || coalesce(RC.DESCONTO, 0) || ':' || coalesce(RC.DATAREC, '-') "
                    "|| ':' || coalesce(RC.DATA_CREDITO, '-') || ':' || coalesce(RC.DIAS_CREDITO, '-'), ' ') from "
                    "(select * from RECEBER order by NUMDOC) R left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC"),
                  rtl::Format("NF1:1:%s:%s:0.0000:%s NF2:0:60.0000:0.0000:0.0000:%s NF3:1:%s:0.0000:%s:%s",
                              {b.soRecebido ? std::string("150.7500") : std::string("152.8500"), juros, dias, dias,
                               b.soRecebido ? std::string("50.0000") : std::string("45.0000"), desconto, dias}))
            << lista;
        // Each boleto settled under the number it was issued with, or the
        // one the bank gave it.
        EXPECT_EQ(T("select list(NUMERO_DOCUMENTO || ':' || NOSSO_NUMERO || ':' || SITUACAO, ' ') from (select * from "
                    "BOLETOS_BANCARIOS order by ID)"),
                  rtl::StringReplace(nossos, " ", ":4 ", rtl::rfReplaceAll) + ":4");
        // (none told to be printed and sent again under the bank's number:
        // the same file settled each)
        const size_t reimprimir = static_cast<size_t>(std::count_if(avisos.begin(), avisos.end(), [](const std::string& a) {
            return a.find("envie-o novamente") != std::string::npos;
        }));
        EXPECT_EQ(reimprimir, 0u);
        EXPECT_EQ(avisos.size() - reimprimir, 1u) << "the short payment told";
        EXPECT_EQ(Processar(caminho, conta, &avisos), achada);
        EXPECT_EQ(T("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS"),
                  b.soRecebido ? "3:260.7500" : "3:257.8500")
            << "read again";
        EXPECT_EQ(avisos.size(), 0u) << "nothing booked, nothing to tell";

        // The other account's title, numbered by its own wallet from the
        // same first number as NF1's: its boleto and remittance, and the
        // bank's return of it under that account's identifiers, settle it
        // alone, found in that account wherever the file tells the two apart.
        const std::string nf1 = T("select NOSSO_NUMERO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF1'");
        // Beside it the bank writes off NF5 and refuses NF6, giving its reason.
        rtl::DeleteFile(remessa);
        for (const char* numdoc : {"NF4", "NF5", "NF6"})
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                                       "FORMAPAGTO) values ('%s', '%s', 0, 501, '%s', 150.75, 6)",
                                       {std::string(numdoc), rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()),
                                        rtl::FormatDateTime("yyyy-mm-dd", std::floor(rtl::Date()) + 7)})});
        ASSERT_NE(EmitirERemeter(contaSegunda, segunda, 3), "");
        auto nosso = [&](const char* numdoc, int doBanco) {
            return b.numeroDoBanco ? std::to_string(doBanco)
                                   : T(std::string("select NOSSO_NUMERO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = '") +
                                       numdoc + "'");
        };
        if (!b.numeroDoBanco) {
            EXPECT_EQ(nosso("NF4", 0), nf1) << "each wallet numbers its boletos from its own first number";
        }
        const TBeneficiarioBanco& outra = outraConta;
        const TOcorrenciasDoBanco oc = OcorrenciasDoBanco(f);
        TTituloBanco baixado{nosso("NF5", 32002), "NF5", 15075}, recusado{nosso("NF6", 32003), "NF6", 15075};
        baixado.ocorrencia = oc.baixa;
        recusado.ocorrencia = oc.recusa;
        recusado.motivos = oc.motivos;
        std::vector<TTituloBanco> daOutra{{nosso("NF4", 32001), "NF4", 15075, 15075, 190}};
        if (!oc.baixa.empty()) daOutra.push_back(baixado);
        if (!oc.recusa.empty()) daOutra.push_back(recusado);
        const std::string daSegunda = segunda.retorno(outra, daOutra);
        const std::string caminhoSegunda = retornos + b.nome + "-outra-conta.ret";
        rtl::WriteFileBytes(caminhoSegunda, daSegunda);
        amostras.push_back(
            rtl::teste::GuardarAmostra("boleto/retorno", std::string(b.nome) + "-outra-conta.ret", daSegunda));
        const int achadaSegunda = Processar(caminhoSegunda, contaSegunda);
        EXPECT_EQ(achadaSegunda, achada == 0 ? 0 : contaSegunda) << "the other account found from its file";
        EXPECT_EQ(T("select list(R.NUMDOC || ':' || R.SITUACAO || ':' || (select count(*) from RECEBIMENTOS RC where "
                    "RC.NUMDOC = R.NUMDOC), ' ') from (select * from RECEBER order by NUMDOC) R"),
                  "NF1:1:1 NF2:0:1 NF3:1:1 NF4:1:1 NF5:0:0 NF6:0:0")
            << lista;
        // The write-off and the refusal each move their boleto alone, and the
        // window shows them with the bank's reason.
        EXPECT_EQ(T("select list(NUMERO_DOCUMENTO || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS order "
                    "by ID)"),
                  std::string("NF1:4 NF2:4 NF3:4 NF4:4 NF5:") + (oc.baixa.empty() ? "0" : "5") +
                      " NF6:" + (oc.recusa.empty() ? "0" : "2"))
            << lista;
        if (!oc.baixa.empty()) {
            EXPECT_EQ(linhas["NF5"].first, atBaixado) << lista;
        }
        if (!oc.recusa.empty()) {
            EXPECT_EQ(linhas["NF6"].first, atRejeitado) << lista;
        }
        // (each reason the file's report gives below the refusal, the list beside it)
        const auto motivos = rtl::SplitString(relatorio["NF6"], "\r\n");
        if (!oc.recusa.empty()) {
            EXPECT_FALSE(linhas["NF6"].second.empty()) << lista;
        }
        for (size_t i = 1; i < motivos.size(); ++i)
            EXPECT_NE(linhas["NF6"].second.find(rtl::Trim(motivos[i])), std::string::npos) << relatorio["NF6"] << "\n" << lista;
    }
}

// Unicred's layouts leave open whether its returns give the nosso número
// alone or followed by its check digit, the account in seven digits or
// twelve, what was paid or only what was received: a return of each form
// settles the titles, in CNAB 240 and 400, under both of Unicred's numbers.
TEST_F(RetornoDeCadaBanco, UnicredComOuSemODigitoDoNumero) {
    const auto digitoRS = [](const std::string& nn) { return DigitoUnicred("21" + D(nn, 10)); };
    const auto digitoES = [](const std::string& nn) { return DigitoUnicredES(D(nn, 10)); };
    const std::pair<const char*, TRetornoBanco> casos[] = {
        {"91/240", Unicred240De("091", "UNICRED", digitoRS, false)},
        {"91/400", Unicred400De(true)},
        {"91/400", Unicred400De(false, true)},
        {"136/240", Unicred240De("136", "UNICRED DO BRASIL", digitoES, false)},
        {"136/400", Retorno400(CamposUnicredESSoRecebido())},
    };
    int n = 0;
    for (const auto& [chave, retorno] : casos) {
        SCOPED_TRACE(chave);
        TBancoDaLoja b = LojasDeCadaFormato().at(chave);
        b.retorno = retorno;
        const std::string nome = std::string(b.nome) + "-outra-forma-" + std::to_string(++n);
        b.nome = nome.c_str();
        const int banco = std::stoi(b.banco), cnab = b.formato == 1 ? 240 : 400;
        UmBanco(*FormatoCobranca(banco, cnab), b);
    }
    EXPECT_EQ(ConferirCnab(amostras), rtl::Format("ok %d\n", {static_cast<int>(amostras.size())}));
}

// Every bank number of the engine's bank selection, with each wallet the
// selection tells apart (Sofisa's 109, Pine's 9), is offered by file in a
// format of the banks' list, written and read by the layout the selection
// gives that wallet; a bank is left off only where its layout writes no
// remittance in any format (its titles go by the bank's service alone).
TEST(BancosDaSelecao, CadaBancoDaSelecaoDoMotorEstaNaLista) {
    boleto::RegistrarLayoutsBoleto();
    std::set<int> selecao, naLista;
    for (int n = 1; n < 1000; ++n)
        for (const char* carteira : {"1", "9", "109"}) {
            boleto::TREZoBoleto b;
            boleto::TREZoTipoCobranca tipo;
            try {
                tipo = b.GetTipoCobranca(n, carteira);
            } catch (const rtl::Exception&) {
                continue;
            }
            selecao.insert(n);
            SCOPED_TRACE(rtl::Format("banco %.3d, carteira %s", {n, std::string(carteira)}));
            std::vector<const TFormatoCobranca*> formatos;
            for (const int cnab : {240, 400})
                if (const TFormatoCobranca* f = FormatoCobranca(n, cnab, 0, carteira); f && !f->SoRetorno)
                    formatos.push_back(f);
            if (formatos.empty()) {
                // Off the list: the layout refuses to begin any remittance.
                b.Banco.SetTipoCobranca(tipo);
                b.Cedente.Nome = "COMERCIO AVILA LTDA";
                b.Cedente.SetCNPJCPF("11222333000181");
                int recusados = 0;
                try {
                    boleto::TListaRegistros r;
                    b.Banco.Layout().GerarRegistroHeader400(1, r);
                } catch (const std::exception&) {
                    ++recusados;
                }
                try {
                    b.Banco.Layout().GerarRegistroHeader240(1);
                } catch (const std::exception&) {
                    ++recusados;
                }
                EXPECT_EQ(recusados, 2) << "a bank of the selection whose layout writes a remittance is not offered";
                continue;
            }
            naLista.insert(n);
            for (const TFormatoCobranca* f : formatos)
                EXPECT_TRUE(f->Tipo == 0 || f->Tipo == tipo) << "CNAB " << f->Cnab << ": written by another layout";
        }
    std::string texto;
    for (const int n : naLista) texto += rtl::Format(" %.3d", {n});
    std::printf("[ seleção ] %d bancos na seleção do motor, %d oferecidos:%s\n", static_cast<int>(selecao.size()),
                static_cast<int>(naLista.size()), texto.c_str());
    EXPECT_GE(naLista.size(), 45u);
}

// The legacy units' CNAB 400 returns of Bradesco and Itaú with a write-off
// line whose credit date the bank left blank (a write-off credits
// nothing): the date reads as none, and the paid titles are settled.
TEST_F(RetornoDeCadaBanco, BaixaComDataDeCreditoEmBrancoNoRetornoLegado) {
    for (const char* chave : {"237/400", "341/400"}) {
        SCOPED_TRACE(chave);
        TBancoDaLoja b = LojasDeCadaFormato().at(chave);
        const TRetornoBanco retorno = b.retorno;
        b.retorno = [retorno](const TBeneficiarioBanco& ben, const std::vector<TTituloBanco>& titulos) {
            std::string r = retorno(ben, titulos);
            if (std::none_of(titulos.begin(), titulos.end(), [](const TTituloBanco& t) { return t.documento == "XX9"; }))
                return r;
            // The other shop's title (XX9), written off by the bank's instruction.
            const size_t i = r.find(E("XX9", 10));
            EXPECT_NE(i, std::string::npos);
            if (i == std::string::npos) return r;
            const size_t linha = r.rfind("\r\n", i) + 2;
            r.replace(linha + 108, 2, "10");
            r.replace(linha + 295, 6, std::string(6, ' '));
            return r;
        };
        const std::string nome = std::string(b.nome) + "-baixa-sem-data";
        b.nome = nome.c_str();
        UmBanco(*FormatoCobranca(std::stoi(b.banco), 400), b);
    }
}

// A Sicoob account of the standard of eight-digit numbers: its remittance
// writes the number as held, and a return that gives the number followed
// by its check digit settles the titles as one that gives it alone.
TEST_F(RetornoDeCadaBanco, SicoobPadrao1ComODigitoNoRetorno) {
    TBancoDaLoja b = LojasDeCadaFormato().at("756/240");
    ASSERT_EQ(b.padrao, 1);
    b.retorno = ArquivoSicoob240ComDigito;
    b.nome = "sicoob-cnab240-padrao-1-numero-com-digito";
    UmBanco(*FormatoCobranca(756, 240), b);
    EXPECT_EQ(ConferirCnab(amostras), rtl::Format("ok %d\n", {static_cast<int>(amostras.size())}));
}

// A Sicredi return naming a title of another year (its number's year and
// digit another's, its five-digit sequence the shop's boleto's) settles
// nothing: the title is not the one the boleto was issued as; the same
// return under the boleto's own number settles it.
TEST_F(RetornoDeCadaBanco, SicrediDeOutroAnoNaoLiquidaOBoletoDeMesmaSequencia) {
    for (const char* chave : {"748/400", "748/240"}) {
        SCOPED_TRACE(chave);
        const TBancoDaLoja& b = LojasDeCadaFormato().at(chave);
        NovaLoja();
        const int conta = RegistrarConta(b);
        ASSERT_NE(EmitirERemeter(conta, b), "");
        TBeneficiarioBanco ben = b.beneficiario;
        ben.cnpj = "11222333000181";
        ben.nome = "COMERCIO AVILA LTDA";
        TTituloBanco t{T("select NOSSO_NUMERO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF1'"), "NF1", 15075,
                       15075, 190};
        for (const int anos : {-1, 0}) {
            SCOPED_TRACE(anos);
            t.emissao = rtl::IncMonth(DiaDoBanco(), 12 * anos);
            const std::string caminho = retornos + b.nome + "-ano" + std::to_string(anos) + ".ret";
            rtl::WriteFileBytes(caminho, b.retorno(ben, {t}));
            Processar(caminho, conta);
            EXPECT_EQ(T("select SITUACAO || ':' || (select count(*) from RECEBIMENTOS where NUMDOC = R.NUMDOC) from "
                        "RECEBER R where NUMDOC = 'NF1'"),
                      anos == 0 ? "1:1" : "0:0")
                << lista;
            if (anos != 0) {
                EXPECT_NE(lista.find(kBoletoNaoEncontrado), std::string::npos) << lista;
            }
        }
    }
}

// A payer whose CNPJ has letters: the remittances' layouts hold a CPF/CNPJ
// in digits, so its titles are refused at the boleto's generation, naming
// the title, the payer and the layout, by the engine's banks and the
// legacy units' alike; a boleto made before its CNPJ changed is refused at
// its remittance (the legacy Itaú unit wrote the letters into the field of
// digits) and no file is written.
TEST_F(RetornoDeCadaBanco, PagadorDeCNPJAlfanumericoRecusadoNaGeracao) {
    const std::string cpf = T("select CPF_CNPJ from PESSOAS where CODIGO = 501");
    struct TDevolver {
        std::function<void()> f;
        ~TDevolver() { f(); }
    } devolver{[&] { Executar(*bd, {"update PESSOAS set CPF_CNPJ = '" + cpf + "' where CODIGO = 501"}); }};
    for (const char* chave : {"341/400", "237/240"}) {
        SCOPED_TRACE(chave);
        const TBancoDaLoja& b = LojasDeCadaFormato().at(chave);
        NovaLoja();
        const int conta = RegistrarConta(b);
        Executar(*bd, {"update PESSOAS set CPF_CNPJ = '12.ABC.345/01DE-35' where CODIGO = 501"});
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        ASSERT_EQ(dm->SelecionarTitulos({}), 3);
        const std::string esperada = "O CNPJ 12.ABC.345/01DE-35 do pagador " +
                                     T("select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = 501") +
                                     " (título NF1) é alfanumérico, e o leiaute CNAB 240 e 400 da remessa do banco " +
                                     BancoComNome(std::stoi(b.banco)) + " só admite CPF/CNPJ de dígitos";
        dialogs->ExpectMessage(esperada, ui::mrOk, ui::mtError);
        rtl::TStringList instrucoes;
        EXPECT_EQ(dm->GerarBoletos({conta, b.carteira, b.padrao, b.convenio}, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0,
                                   "DM"),
                  0);
        EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0");
    }
    // Made with the payer's old CNPJ, remitted after it became alphanumeric.
    const TBancoDaLoja& b = LojasDeCadaFormato().at("341/400");
    devolver.f();
    NovaLoja();
    auto r = EmitirEPrepararRemessa(RegistrarConta(b), b);
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = '12.ABC.345/01DE-35' where CODIGO = 501"});
    dialogs->ExpectMessage("O CNPJ 12ABC34501DE35 (pagador " +
                               T("select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = 501") +
                               ", título NF1) é alfanumérico, e o leiaute do arquivo de remessa do banco 341 - Itaú",
                           ui::mrOk, ui::mtError);
    EXPECT_FALSE(r->Gravar());
    EXPECT_EQ(Arquivos().size(), 0u);
}

// A Sicredi account typed with the cooperative alone (no posto): the
// register refuses it, the boleto needing the posto beside it; one an older
// release saved so has no boleto generated, the generation naming the
// account and what its bank's files lack.
TEST_F(RetornoDeCadaBanco, RemessaRecusadaNomeiaAConta) {
    const TBancoDaLoja b{"sicredi-sem-posto", "748", "SICREDI", "0710", "", "54321", "7", "12345", "", "1", "", 0, 1,
                         nullptr, {}};
    NovaLoja();
    dialogs->ExpectMessage("Carteira \"1\" do banco 748 - Sicredi: o boleto não pode ser impresso. Informe o número da "
                           "agência com 6 dígitos numéricos",
                           ui::mrOk, ui::mtError);
    const int semConta = std::stoi(T("select count(*) from CONTAS"));
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('748', 'SICREDI') matching (NUMBANCO)"});
    EXPECT_FALSE(teste::RegistrarContaDigitada(
        *bd, {"748", "CONTA SICREDI", "0710", "", "54321", "7", "12345", "", "1", "", 0}));
    EXPECT_EQ(std::stoi(T("select count(*) from CONTAS")), semConta);
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, CODCEDENTE, "
                   "DESCRICAO) values (1001, 1, 'B', '54321', '7', '748', '0710', '12345', 'CONTA SICREDI')",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                   "MAX_NOSSO_NUMERO) values (1001, '1', 0, '', 1, 0)"});
    dialogs->ExpectMessage("A remessa da carteira 1 da conta 1001 (54321-7, banco 748 - Sicredi) não pode ser "
                           "gerada: Dígito da agência não informado",
                           ui::mrOk, ui::mtError);
    {
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        EXPECT_EQ(dm->SelecionarTitulos({}), 3);
        rtl::TStringList instrucoes;
        EXPECT_EQ(dm->GerarBoletos({1001, b.carteira, b.padrao, b.convenio}, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO",
                                   0, "DM"),
                  0);
    }
    EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0");
    EXPECT_EQ(T("select count(*) from REMESSA"), "0");
}

// "(automático)", the remittance's default format, is the format the bank
// has: CNAB 400 for Inter (the engine's layout) and Safra (the legacy
// pack's unit), which take no CNAB 240.
TEST_F(RetornoDeCadaBanco, AutomaticoEscolheOFormatoQueOBancoTem) {
    const TBancoDaLoja bancos[] = {
        {"inter-automatico", "077", "BANCO INTER", "0001", "9", "1234567", "8", "7654321", "", "112", "", 0, 0, nullptr,
         {}},
        {"safra-automatico", "422", "BANCO SAFRA", "1234", "5", "123456", "7", "", "", "1", "", 0, 0, nullptr, {}},
    };
    for (const TBancoDaLoja& b : bancos) {
        SCOPED_TRACE(b.nome);
        NovaLoja();
        const std::string arquivo = EmitirERemeter(RegistrarConta(b), b);
        ASSERT_NE(arquivo, "");
        const auto registros = teste::Registros(rtl::ReadFileBytes(arquivo));
        ASSERT_GE(registros.size(), 4u);
        for (const auto& r : registros) EXPECT_EQ(r.size(), 400u);
        EXPECT_EQ(registros[0].substr(76, 3), b.banco);
    }
}

}  // namespace

// HSBC's CNAB 240 remittance names each title by the number its boleto
// prints: the client code the wallet's agreement holds, in five digits, the
// title's five and their check digit (modulo 11, weights 2 to 7, 0 for the
// remainders 0 and 1), where it sent the title's number alone, another title
// than the bank reads from the bar code.
TEST_F(RetornoDeCadaBanco, HSBC240RemeteONumeroQueOBoletoImprime) {
    const TBancoDaLoja& b = LojasDeCadaFormato().at("399/240");
    ASSERT_EQ(std::string(b.convenio), "12345");
    NovaLoja();
    const int conta = RegistrarConta(b);
    const std::string remessa = EmitirERemeter(conta, b);
    ASSERT_NE(remessa, "");
    std::vector<std::string> numeros;
    for (const std::string& l : teste::Registros(rtl::ReadFileBytes(remessa)))
        if (l.size() == 240 && l[7] == '3' && l[13] == 'P') numeros.push_back(l.substr(37, 11));
    std::vector<std::string> esperados;
    for (const std::string& nn : rtl::SplitString(T("select list(NOSSO_NUMERO, ' ') from "
                                                     "(select * from BOLETOS_BANCARIOS order by ID)"),
                                                   " ")) {
        const std::string v = "12345" + D(nn, 5);
        const int r = Soma11(v, 7) % 11;
        esperados.push_back(v + std::to_string(r <= 1 ? 0 : 11 - r));
    }
    ASSERT_FALSE(esperados.empty());
    EXPECT_EQ(numeros, esperados);
}

// Citibank's CNAB 240 remittance gives each title its kind of wallet at
// segment P's 058, from the account's wallet, where it went blank.
TEST_F(RetornoDeCadaBanco, Citibank240RemeteACarteiraNoSegmentoP) {
    const TBancoDaLoja& b = LojasDeCadaFormato().at("745/240");
    NovaLoja();
    const std::string remessa = EmitirERemeter(RegistrarConta(b), b);
    ASSERT_NE(remessa, "");
    std::vector<std::string> carteiras;
    for (const std::string& l : teste::Registros(rtl::ReadFileBytes(remessa)))
        if (l.size() == 240 && l[7] == '3' && l[13] == 'P') carteiras.push_back(l.substr(57, 1));
    EXPECT_EQ(carteiras, std::vector<std::string>(3, b.carteira));
}

// HSBC's CNAB 240 return of a title under its client code settles that
// wallet's boleto alone: another wallet of the account, under another
// client code, numbers its boletos from 1 too, and its boleto of the same
// five digits stays open.
TEST_F(RetornoDeCadaBanco, HSBC240RetornoLiquidaSoOBoletoDoCodigoDoCliente) {
    const TBancoDaLoja& b = LojasDeCadaFormato().at("399/240");
    NovaLoja();
    const int conta = RegistrarConta(b);
    ASSERT_NE(EmitirERemeter(conta, b), "");
    Executar(*bd, {rtl::Format("insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values "
                               "(%d, 'CSB', 0, '54321')",
                               {conta}),
                   rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                               "FORMAPAGTO) values ('NF4', '%s', 0, 501, '%s', 150.75, 6)",
                               {rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()),
                                rtl::FormatDateTime("yyyy-mm-dd", std::floor(rtl::Date()) + 7)})});
    {
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        ASSERT_EQ(dm->SelecionarTitulos({}), 1);
        rtl::TStringList instrucoes;
        ASSERT_EQ(dm->GerarBoletos({conta, "CSB", 0, "54321"}, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM"),
                  1);
    }
    const std::string nf1 = T("select NOSSO_NUMERO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF1'");
    ASSERT_EQ(T("select NOSSO_NUMERO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF4'"), nf1);
    TBeneficiarioBanco ben = b.beneficiario;
    ben.cnpj = "11222333000181";
    ben.nome = "COMERCIO AVILA LTDA";
    const std::string conteudo = ArquivoHSBC240(ben, {{nf1, "NF1", 15075, 15075, 190}});
    const std::string caminho = retornos + "hsbc-cnab240-dois-codigos.ret";
    rtl::WriteFileBytes(caminho, conteudo);
    amostras.push_back(rtl::teste::GuardarAmostra("boleto/retorno", "hsbc-cnab240-dois-codigos.ret", conteudo));
    EXPECT_EQ(Processar(caminho, conta), conta);
    EXPECT_EQ(T("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER order by NUMDOC)"),
              "NF1:1 NF2:0 NF3:0 NF4:0")
        << lista;
    EXPECT_EQ(T("select list(NUMERO_DOCUMENTO || ':' || SITUACAO, ' ') from "
                "(select * from BOLETOS_BANCARIOS where NOSSO_NUMERO = " + nf1 + " order by ID)"),
              "NF1:4 NF4:0");
    EXPECT_EQ(ConferirCnab(amostras), rtl::Format("ok %d\n", {static_cast<int>(amostras.size())}));
}

}  // namespace quarv::teste::retorno
