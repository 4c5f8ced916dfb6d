#pragma once
// The fixture of the EFD-Contribuições file tests: a component writing into
// the test's temporary folder, a sample of every file written and the
// independent layout checker run on it. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::efd::teste {

class ArquivoEFD : public rtl::test::TempFolderTest {
protected:
    // Writes the component's file, keeps a sample and runs the independent
    // checker on it; the file's lines. The file passes, or, written partial
    // on purpose (one block filled by hand, a register given what the
    // generator never gives it), the checker refuses it for exactly the
    // faults Recusas names (each a text of its lines), and no other.
    std::vector<std::string> Gravar(TREZoSPEDPisCofins& c, const std::string& nome = "efd.txt",
                                    const std::vector<std::string>& Recusas = {}) {
        c.SetPath(dir_);
        c.SetArquivo(nome);
        c.GravarArquivo();
        const std::string arq = Path(nome);
        // A sample written partial on purpose says so in its name.
        const std::string amostra =
            rtl::teste::GuardarAmostraArquivo("efd-contribuicoes", (Recusas.empty() ? "" : "parcial-") + nome, arq);
        ConferirVerificador(arq, Recusas, amostra);
        const std::string dados = rtl::ReadFileBytes(arq);
        std::vector<std::string> linhas = rtl::SplitString(dados, "\r\n");
        if (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
        return linhas;
    }
    // The checker's faults of a file against those expected.
    static void ConferirVerificador(const std::string& arq, const std::vector<std::string>& Recusas,
                                    const std::string& amostra) {
        std::string saida;
        FILE* p = ::popen((std::string(QUARV_PYTHON) + " " + QUARV_EFD_VERIFICADOR + " '" + arq + "' 2>&1").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
        const int codigo = ::pclose(p);
        EXPECT_EQ(codigo != 0, !Recusas.empty()) << amostra << "\n" << saida;
        for (const std::string& linha : rtl::SplitString(rtl::Trim(saida), "\n")) {
            if (linha.empty()) continue;
            bool esperada = false;
            for (const std::string& r : Recusas) esperada = esperada || linha.find(r) != std::string::npos;
            EXPECT_TRUE(esperada) << "the checker: " << linha;
        }
        for (const std::string& r : Recusas)
            EXPECT_NE(saida.find(r), std::string::npos) << "not refused: " << r << "\n" << saida;
    }
    static void Periodo(TREZoSPEDPisCofins& c, int ano, int mes) {
        c.SetDT_INI(rtl::EncodeDate(ano, mes, 1));
        c.SetDT_FIN(rtl::EncodeDate(ano, mes, rtl::DaysInAMonth(ano, mes)));
    }
    static void Empresa(TREZoSPEDPisCofins& c) {
        TRegistro0000* r = c.Bloco_0().Registro0000();
        r->COD_VER = TREZoCodVer::cvVersao006;
        r->NOME = "Mercado São João Ltda";
        r->CNPJ = "11222333000181";
        r->UF = "SP";
        r->COD_MUN = 3550308;
        r->IND_NAT_PJ = 0;
        r->IND_ATIV = 2;
    }
    // Block 0's declaration of what a test's documents name: a participant
    // (a company of São Paulo), the unit UN and an item.
    static void Declarar(TBloco_0& z, const std::string& Participante, const std::string& Item) {
        TRegistro0150* p = z.NovoRegistro0150();
        p->COD_PART = Participante;
        p->NOME = "Participante " + Participante;
        p->COD_PAIS = "01058";
        p->CNPJ = "11444777000161";
        p->COD_MUN = 3550308;
        z.NovoRegistro0190()->UNID = "UN";
        z.NovoRegistro0200()->COD_ITEM = Item;
    }
    static std::map<std::string, int> Lista9900(const std::vector<std::string>& linhas) {
        std::map<std::string, int> m;
        for (const std::string& l : linhas)
            if (l.rfind("|9900|", 0) == 0) {
                auto c = rtl::SplitString(l, "|");
                m[c[2]] = std::stoi(c[3]);
            }
        return m;
    }
};

// The lines of one block (those whose register starts with the letter).
inline std::vector<std::string> LinhasDoBloco(const std::vector<std::string>& Linhas, char Letra) {
    std::vector<std::string> r;
    for (const std::string& l : Linhas)
        if (l.size() > 1 && l[0] == '|' && l[1] == Letra) r.push_back(l);
    return r;
}
// The lines of one register type, and the first of them (empty when none).
inline std::vector<std::string> Todas(const std::vector<std::string>& Linhas, const std::string& Registro) {
    std::vector<std::string> r;
    for (const std::string& l : Linhas)
        if (l.rfind("|" + Registro + "|", 0) == 0) r.push_back(l);
    return r;
}
inline std::string Primeira(const std::vector<std::string>& Linhas, const std::string& Registro) {
    const auto r = Todas(Linhas, Registro);
    return r.empty() ? std::string() : r.front();
}
// The fields of a line, REG first.
inline std::vector<std::string> Campos(const std::string& Linha) {
    std::vector<std::string> c = rtl::SplitString(Linha.substr(1, Linha.size() - 2), "|");
    return c;
}

}  // namespace quarv::efd::teste
