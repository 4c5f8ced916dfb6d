#pragma once
// The IBPT approximate-tax table (Lei 12.741) read from its published CSV
// text: ";"-separated fields, '"' quoting, a header line, then data lines of
// 13 fields: code, ex, type (0 NCM, 1 NBS, 2 service-list code),
// description, federal rate (national goods), federal rate (imported goods),
// state rate, municipal rate, validity start and end (dd/mm/yyyy), file key,
// version, source. The file's validity, key, version and source come from
// the first data line; lines of another field count or without a type are
// skipped. Everything is read from memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace quarv {

enum TIBPTaxTabela : uint8_t { tabNCM, tabNBS, tabServicos };

struct TIBPTaxRegistro {
    std::string NCM;        // the code
    std::string Excecao;    // ex
    TIBPTaxTabela Tabela = tabNCM;
    std::string Descricao;
    double FederalNacional = 0, FederalImportado = 0, Estadual = 0, Municipal = 0;
};

class EIBPTax : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TTabelaIBPT {
public:
    // Reads the text (UTF-8, or Windows-1252 when it is not valid UTF-8).
    // A text without a single data line, or whose first data line has no
    // readable validity, raises EIBPTax.
    void Carregar(std::string_view texto);
    void Limpar();

    bool Vazia() const { return registros_.empty(); }
    size_t Quantidade() const { return registros_.size(); }
    const std::vector<TIBPTaxRegistro>& Registros() const { return registros_; }

    rtl::TDateTime VigenciaInicio = 0, VigenciaFim = 0;
    std::string ChaveArquivo, VersaoArquivo, Fonte;

    // The record of the code, ex and table; with Parcial, the first (in code
    // order) whose code begins with the code given. Null when none.
    const TIBPTaxRegistro* Procurar(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela,
                                    bool parcial = false) const;

private:
    std::vector<TIBPTaxRegistro> registros_;
    // Exact look-up: open addressing over the records, each slot the upper
    // 32 bits of the key's hash and the record number + 1 (0 an empty slot);
    // a power-of-two size at least twice the records.
    std::vector<uint64_t> indice_;
    size_t posicao(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela, uint64_t& hash) const;
    // Per table, the record numbers in code order (partial look-ups).
    std::vector<size_t> ordem_[3];
};

}  // namespace quarv
