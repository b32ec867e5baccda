#pragma once
// The dealer records as the deal records write them into the diagnostics log: the key names
// and order of each record, board masks as signed 64-bit integers, origins as [x, y].

#include "dealers/board_features.hpp"
#include "dealers/deal_contract.hpp"
#include "dealers/dealer_action.hpp"
#include "dealers/profile_records.hpp"
#include "dealers/route_records.hpp"
#include "engine/os/json.hpp"

namespace dealers {

engine::Json to_json(const BoardFeatures& features);  // topology keys merged in
engine::Json to_json(const DealIntent& intent);
engine::Json to_json(const DealerAction& action);
engine::Json to_json(const CleanupRoute& route);  // a continued promise as the promise's keys
engine::Json to_json(const RawTrio& raw);
engine::Json to_json(const ShapeScarcity& scarcity);
engine::Json to_json(const FirstMoveDetail& detail);
engine::Json to_json(const HumanProfile& profile);
engine::Json to_json(const ChoiceProfile& profile);
engine::Json to_json(const TrioPlan& plan);
// The form the report's kind calls for: the full report, or only the keys of a deal without
// a plan. The `extra` keys follow, replacing keys of the same name.
engine::Json to_json(const DealReport& report);

}  // namespace dealers
