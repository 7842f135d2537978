-- Voice lines. The game plays a line by its sound resource name; for a line
-- it cannot play (no resource of that name) it asks GetReplicLength how long
-- the line lasts. The answers come from replecs_length.lua, which replicgen
-- writes into the program folder (the build makes it there from the sample's
-- sounds). Every answer is written to the log:
--   voice length replic_star_snd 1.4 from GetReplicLength
-- and every line said:
--   voice line replic_star_snd 1.4
local LENGTHS_FILE = "replecs_length.lua"

g_replic_lengths_measured = nil
local lengths = io.open(LENGTHS_FILE, "r")
if lengths ~= nil then
	lengths:close()
	dofile(LENGTHS_FILE)
	g_replic_lengths_measured = GetReplicLength
end

function GetReplicLength(name)
	local length = g_replic_lengths_measured and g_replic_lengths_measured(name)
	if type(length) ~= "number" then
		hge.log("voice length", name, "not measured in " .. LENGTHS_FILE .. "; taken as 0")
		return 0
	end
	hge.log("voice length", name, string.format("%g", length), "from GetReplicLength")
	return length
end

-- Says a voice line; returns its length in seconds.
function SayVoiceLine(name)
	local length = hge.effect_play_replic(name)
	hge.log("voice line", name, string.format("%g", length))
	return length
end
